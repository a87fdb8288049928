create table system_info (
    machine_uid text primary key not null,
    machine_platform text not null,
    machine_model text,
    cpu_type text,
    processor_speed text,
    physical_memory text,
    number_processors text,
    is_64bit_kernel integer,
    os_version text,
    opengl_driver_version text,
    framework_version text,
    gfx_card_model text,
    video_ram text,
    locale text,
    time_zone text,
    app_name text not null,
    app_version text not null
);
create table maps_info (
    map_product_id integer primary key not null,
    family_id integer not null,
    map_name text not null,
    map_version text,
    map_media text,
    is_dem integer,
    origin text,
    type text,
    is_custom_drawn_map integer
);
create table devices_info (
    device_id text primary key not null,
    device_model text,
    software_version text,
    device_info text
);
create table usage_counters (
    counter_name text primary key not null,
    counter_value integer not null
);
create table device_usage_counters (
    device_id text not null,
    counter_name text not null,
    counter_value integer not null,
    counter_info text,
    primary key (device_id, counter_name)
);
create table usage_history (
    id integer primary key,
    event_name text not null,
    event_time integer not null,
    event_info text
);
create table heavy_usage_history (
    id integer primary key,
    event_name text not null,
    event_count integer not null,
    start_time integer not null,
    end_time integer not null,
    event_info text
);
create table system_settings (
    setting_name text primary key not null,
    setting_value text not null,
    setting_info text
);
