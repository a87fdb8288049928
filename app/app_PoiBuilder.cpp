#include "app_PoiBuilder.h"

#include "POI/poi_OpfFileBuilder.h"

namespace app
{
PoiBuilder_t::PoiBuilder_t(poi::OpfFileBuilderBridge_t& client)
    : mBuilder(std::make_unique<poi::OpfFileBuilder_t>(client))
{
}

PoiBuilder_t::~PoiBuilder_t() = default;

void PoiBuilder_t::InitializeOpfFile(const std::wstring& path)
{
    mBuilder->InitializeOpfFile(path);
}

std::list<poi::FileInfo_t>& PoiBuilder_t::Files()
{
    return mBuilder->Files();
}

void PoiBuilder_t::CreateOpfFile()
{
    mBuilder->CreateOpfFile();
}

void PoiBuilder_t::CancelRequest()
{
    mBuilder->CancelRequest();
}

std::wstring PoiBuilder_t::TempFileName() const
{
    return mBuilder->OpfFile().TempFileName();
}

std::uint32_t PoiBuilder_t::NumPointsTransferred() const
{
    return mBuilder->OpfFile().NumPointsTransferred();
}

std::vector<std::wstring> PoiBuilder_t::SoundsThatMayNotPlay() const
{
    return mBuilder->OpfFile().SoundsThatMayNotPlay();
}

std::vector<std::wstring> PoiBuilder_t::SourcesLeftOut() const
{
    return mBuilder->OpfFile().SourcesLeftOut();
}

std::vector<std::wstring> PoiBuilder_t::CompanionsLeftOut() const
{
    return mBuilder->OpfFile().CompanionsLeftOut();
}

std::vector<std::wstring> PoiBuilder_t::LinesSkipped() const
{
    return mBuilder->OpfFile().LinesSkipped();
}

std::uint32_t PoiBuilder_t::NumLinesSkipped() const
{
    return mBuilder->OpfFile().NumLinesSkipped();
}

MakeBuilder_t PoiBuilderMaker()
{
    return [](poi::OpfFileBuilderBridge_t& client) -> std::unique_ptr<OpfBuilderIntf_t>
    { return std::make_unique<PoiBuilder_t>(client); };
}
} // namespace app
