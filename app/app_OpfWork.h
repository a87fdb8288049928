#pragma once
// What the wizard asks of the POI file builder and the POI file sender. Both run their work
// elsewhere and answer through the bridge they were made with (poi::OpfFileBuilderBridge_t,
// poi::OpfFileSenderBridge_t), one callback per start; the tests put fakes in their place.

#include "GLO/glo_SmartPtr.h"
#include "POI/poi_FileInfo.h"
#include "POI/poi_OpfFileBuilderBridge.h"
#include "POI/poi_OpfFileSenderBridge.h"
#include "POI/poi_OpfSend.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace odx
{
class Device_t;
}

namespace app
{
using Device_t = glo::SmartPtr_t<odx::Device_t>;

class OpfBuilderIntf_t
{
public:
    virtual ~OpfBuilderIntf_t() = default;

    // Replaces the list by the source files of the folder or file.
    virtual void InitializeOpfFile(const std::wstring& path) = 0;
    // The listed files; positions stay valid until the next InitializeOpfFile.
    virtual std::list<poi::FileInfo_t>& Files() = 0;
    // Starts a build; ends with CreateOpfSucceeded, CreateOpfFailed or Cancelled.
    virtual void CreateOpfFile() = 0;
    // Asks a running build to stop; does nothing while no build runs.
    virtual void CancelRequest() = 0;

    // Of the last successful build.
    virtual std::wstring TempFileName() const = 0;
    virtual std::uint32_t NumPointsTransferred() const = 0;
    virtual std::vector<std::wstring> SoundsThatMayNotPlay() const = 0;
    // The sources left out, each with its reason naming the file.
    virtual std::vector<std::wstring> SourcesLeftOut() const = 0;
    // The symbols and sounds left out of the categories, each with its reason naming the file.
    virtual std::vector<std::wstring> CompanionsLeftOut() const = 0;
    // The CSV lines skipped in the sources that gave points, "<file>:<line>: <reason>": the
    // first poi::gcMaxLinesSkippedListed, and how many there were in all.
    virtual std::vector<std::wstring> LinesSkipped() const = 0;
    virtual std::uint32_t NumLinesSkipped() const = 0;
};

class OpfSenderIntf_t
{
public:
    virtual ~OpfSenderIntf_t() = default;

    // Each ends with one callback: SendOpfSucceeded or SendOpfFailed (save and send),
    // RemoveOpfSucceeded or RemoveOpfFailed.
    virtual void SaveOpf(const std::wstring& temp, const std::wstring& base) = 0;
    virtual void SendNamedOpf(const std::wstring& temp, const Device_t& device,
                              const std::wstring& name) = 0;
    // The removal takes only files listed (CustomPoiFiles), from the folders they were listed
    // in, which the listing holds open.
    virtual void RemoveOpf(const std::wstring& temp, const Device_t& device,
                           const poi::PoiListing_t& listing) = 0;
    // The program is to end: the running save or install ends as soon as no file is left cut
    // (a copy beside the old file taken back, ending with Cancelled; one in place finished), a
    // removal stops between files; each with its callback as ever.
    virtual void QuitRequest() = 0;

    // Whether the path with ".opf" added exists on the computer.
    virtual bool CheckIfFileExists(const std::wstring& path) = 0;
    // Whether the POI file of that name exists on the device.
    virtual bool CheckIfFileExistsOnDevice(const std::wstring& name, const Device_t& device) = 0;
    // The files the device holds where custom POI files go, made by us or not, as absolute
    // paths (none on a device without file access), with the folders they lie in held open
    // until the last copy of the listing goes (poi::CustomPoiFiles), asked before RemoveOpf.
    // Throws the device layer's exceptions, a mounted volume that is gone among them.
    virtual poi::PoiListing_t CustomPoiFiles(const Device_t& device) = 0;
    // Of the listed files, the ones seen gone from the folders listed after RemoveOpf
    // (poi::FilesSeenGone): what it removed. Throws where they cannot be asked.
    virtual std::vector<std::wstring> FilesSeenGone(const Device_t& device,
                                                    const poi::PoiListing_t& listing) = 0;

    // "Congratulations. You have successfully saved ..." with the count and the folder.
    virtual std::wstring SaveSuccessStr(const std::wstring& folder, std::uint32_t count) = 0;
    // "Congratulations. You have successfully installed ..." with the device's name.
    virtual std::wstring SendSuccessStr(const Device_t& device, std::uint32_t count) = 0;
};

using MakeBuilder_t =
    std::function<std::unique_ptr<OpfBuilderIntf_t>(poi::OpfFileBuilderBridge_t& client)>;
using MakeSender_t =
    std::function<std::unique_ptr<OpfSenderIntf_t>(poi::OpfFileSenderBridge_t& client)>;
} // namespace app
