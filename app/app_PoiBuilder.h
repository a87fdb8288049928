#pragma once
// The wizard's builder: the POI library's builder (poi::OpfFileBuilder_t).

#include "app_OpfWork.h"

namespace poi
{
class OpfFileBuilder_t;
}

namespace app
{
class PoiBuilder_t : public OpfBuilderIntf_t
{
public:
    explicit PoiBuilder_t(poi::OpfFileBuilderBridge_t& client);
    ~PoiBuilder_t() override;

    void InitializeOpfFile(const std::wstring& path) override;
    std::list<poi::FileInfo_t>& Files() override;
    void CreateOpfFile() override;
    void CancelRequest() override;
    std::wstring TempFileName() const override;
    std::uint32_t NumPointsTransferred() const override;
    std::vector<std::wstring> SoundsThatMayNotPlay() const override;
    std::vector<std::wstring> SourcesLeftOut() const override;
    std::vector<std::wstring> CompanionsLeftOut() const override;
    std::vector<std::wstring> LinesSkipped() const override;
    std::uint32_t NumLinesSkipped() const override;

private:
    std::unique_ptr<poi::OpfFileBuilder_t> mBuilder;
};

MakeBuilder_t PoiBuilderMaker();
} // namespace app
