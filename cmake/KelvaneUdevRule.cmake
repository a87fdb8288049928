# The device access rule: the user at the desktop may open the maker's USB devices (udev's
# "uaccess" tag), for the vendor id the build is set up with. The neutral default 0x0000
# names no vendor, and the file then holds only its comment.
#
# Included: kelvane_udev_rule(<vendor id> <output file>).
# As a script: cmake -DVENDOR_ID=<id> -DOUTPUT=<file> -P KelvaneUdevRule.cmake
function(kelvane_udev_rule vendor output)
  if(NOT vendor MATCHES "^0[xX]([0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f])$")
    message(FATAL_ERROR "The USB vendor id must be 0x and four hexadecimal digits, not '${vendor}'")
  endif()
  string(TOLOWER "${CMAKE_MATCH_1}" hex)
  set(text "# Kelvane: the user at the desktop may open the maker's USB devices.\n")
  if(hex STREQUAL "0000")
    string(APPEND text "# No vendor id was configured when Kelvane was built: no device is named.\n")
  else()
    string(APPEND text "SUBSYSTEM==\"usb\", ATTR{idVendor}==\"${hex}\", TAG+=\"uaccess\"\n")
  endif()
  file(WRITE "${output}" "${text}")
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  kelvane_udev_rule("${VENDOR_ID}" "${OUTPUT}")
endif()
