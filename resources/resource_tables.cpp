#include "resources/resource_tables.h"

#include <map>

#include "platform/ui/win_types.h"
#include "resources/dialog_list.h"
#include "resources/menus/menu_list.h"

namespace resources {
namespace {

using platform::ui::DialogTemplate;

const std::map<int, const DialogTemplate*>& Dialogs() {
  static const std::map<int, const DialogTemplate*> table = [] {
    std::map<int, const DialogTemplate*> m;
    for (const DialogTemplate* t : {
             &dialogs::TestHarness(),
             &dialogs::SharedControlsTest(),
             &dialogs::MainDialog(),
             &dialogs::About(),
             &dialogs::OpenCLChooser(),
             &dialogs::FitsHeader(),
             &dialogs::ConfigTrackerAdaptive(),
             &dialogs::MinThreshold(),
             &dialogs::ConfigTrackerFast(),
             &dialogs::ExcludeImages(),
             &dialogs::ProgressCompare(),
             &dialogs::ExistingObservations(),
             &dialogs::SatId(),
             &dialogs::SatMatches(),
             &dialogs::LogFile(),
             &dialogs::Progress(),
             &dialogs::ProgressVizier(),
             &dialogs::ProgressResiduals(),
             &dialogs::SettingsTracker(),
             &dialogs::ProgressGeneric(),
             &dialogs::ImageManager(),
             &dialogs::ProgressMain(),
             &dialogs::Fpack(),
             &dialogs::StatusDownloadObs(),
             &dialogs::SpecifyDirectory(),
             &dialogs::ProgressComputeConfidence(),
             &dialogs::ProgressEvalThresholds(),
             &dialogs::EvalThresholds(),
             &dialogs::EvalResults(),
             &dialogs::SelectWindow(),
             &dialogs::SettingsImgDir(),
             &dialogs::SelectByFilter(),
             &dialogs::CheckUpdates(),
             &dialogs::ObsCodes(),
             &dialogs::PathFindOrb(),
             &dialogs::LoadMpcorb(),
             &dialogs::LoadMpcorbProgress(),
             &dialogs::FilterKnownObj(),
             &dialogs::ConfigureReport(),
             &dialogs::SendReport(),
             &dialogs::Report(),
             &dialogs::ReportAdes(),
             &dialogs::ReportsSubmitted(),
             &dialogs::ConfigReport(),
             &dialogs::SaveFitsOptionsDialog(),
             &dialogs::LineFixer(),
             &dialogs::ResizeImages(),
             &dialogs::DebayerImages(),
             &dialogs::TestTargetSettings(),
             &dialogs::DetectionSettings(),
             &dialogs::MergeImages(),
             &dialogs::Stack(),
             &dialogs::CalibrateImages(),
             &dialogs::PseudoFlatSettings(),
             &dialogs::SkyBackground(),
             &dialogs::ColorCalibration(),
             &dialogs::ApplyBackground(),
             &dialogs::SubtractSignal(),
             &dialogs::Convolve(),
             &dialogs::SmoothKernel(),
             &dialogs::Shuffle(),
             &dialogs::AlignImages(),
             &dialogs::DrizzleImages(),
             &dialogs::StarExtraction(),
             &dialogs::PlateSolve(),
             &dialogs::PlateSolveProgress(),
             &dialogs::StarCatalogSettings(),
             &dialogs::StarCatalogOptions(),
             &dialogs::StarCatalogCmc15(),
             &dialogs::StarCatalogApass(),
             &dialogs::StarCatalogUcac4(),
             &dialogs::StarCatalogGaiaDr2(),
             &dialogs::StarCatalogGaiaEdr3(),
             &dialogs::StarCatalogAtlas(),
             &dialogs::StarCatalogAdvanced(),
             &dialogs::ImgStats(),
             &dialogs::ImgStatsReport(),
             &dialogs::EvalImagesReport(),
             &dialogs::PlotGraph(),
             &dialogs::GraphResidual(),
             &dialogs::OverlaySettingsDialog(),
             &dialogs::MarkerSettingsDialog(),
             &dialogs::TransformDisplay(),
             &dialogs::FrameValues(),
             &dialogs::ThreeDViewer(),
             &dialogs::DisplayStretchDialog(),
             &dialogs::AnimatedGif(),
             &dialogs::RecordImgViewer(),
             &dialogs::ConfigScreenRecorder(),
             &dialogs::ChannelSelect(),
             &dialogs::ImgViewer(),
             &dialogs::CustomObject(),
             &dialogs::CustomObjectPixel(),
             &dialogs::StarInfo(),
             &dialogs::TrackAstrometry(),
             &dialogs::TrackCombine(),
             &dialogs::TrackFilter(),
             &dialogs::SettingsTrackNavigator(),
             &dialogs::TrackNavigator(),
             &dialogs::VerifyTrack(),
             &dialogs::BlinkStacks(),
             &dialogs::SnapshotViewer(),
             &dialogs::FastTrackerResults(),
             &dialogs::FastTrackPositions(),
             &dialogs::TrackViewer(),
             &dialogs::FindTrackXY(),
             &dialogs::FindTrackRaDec(),
             &dialogs::TrackerMetaData(),
             &dialogs::ObservatoryConfig(),
             &dialogs::ObsListAdes(),
             &dialogs::Observations(),
             &dialogs::TimeInfo(),
             &dialogs::LabelAdes(),
             &dialogs::ObjectName(),
             &dialogs::DownloadObs(),
             &dialogs::ModifyObservation(),
             &dialogs::KnownObjects(),
             &dialogs::SettingsArtSatMatch(),
             &dialogs::ReportIod(),
             &dialogs::SatSites(),
             &dialogs::PlotSatGnss(),
             &dialogs::FitTleCustom(),
             &dialogs::SessionPlanner(),
             &dialogs::PlotSatList(),
             &dialogs::PlotSatLookup(),
             &dialogs::PlotSatHeatmap(),
             &dialogs::PlotSatCompare(),
             &dialogs::PlotSat(),
             &dialogs::PlotSatControl(),
             &dialogs::QualityAnalysis(),
             &dialogs::PlotSatTopMatches(),
             &dialogs::TlePropagator(),
             &dialogs::InitialTle(),
             &dialogs::GraphMultiRange(),
             &dialogs::FitTleEvaluate(),
             &dialogs::FitTleRefine(),
             &dialogs::BatchMode(),
             &dialogs::SettingsBatchMode(),
             &dialogs::MonitorQueue(),
             &dialogs::PhotometrySets(),
             &dialogs::PhotoMeasurements(),
             &dialogs::SettingsMonitorQueue(),
             &dialogs::AutoRun(),
             &dialogs::OverrideFile(),
             &dialogs::ExpressMode(),
             &dialogs::EvalImagesGraph(),
             &dialogs::EvalImages(),
             &dialogs::Markers(),
             &dialogs::ObjectProfile(),
             &dialogs::SkyCoverage(),
             &dialogs::ViewPoss(),
             &dialogs::UncertaintyPlot(),
             &dialogs::DatasetNavigator(),
             &dialogs::SettingsDatasetNavigator(),
             &dialogs::FindOrbOnlineResult(),
             &dialogs::FindOrbViewElements(),
             &dialogs::FindOrbHandler(),
             &dialogs::ApplyObject(),
             &dialogs::ApertureSettingsEditor(),
             &dialogs::FilterTranslator(),
             &dialogs::CompStarsActive(),
             &dialogs::CompStarFinder(),
             &dialogs::ObjectRepositories(),
             &dialogs::ObsLinker(),
             &dialogs::AddRepo(),
             &dialogs::RepositoryView(),
             &dialogs::LinkResults(),
             &dialogs::IdentifyDuplicates(),
             &dialogs::OrbitalElements(),
             &dialogs::JplInterface(),
             &dialogs::JplMajorBody(),
             &dialogs::JplSelectRecord(),
             &dialogs::PluginManager(),
             &dialogs::PluginDownload(),
             &dialogs::PluginWebview(),
         }) {
      m[t->id] = t;
    }
    return m;
  }();
  return table;
}

}  // namespace

const DialogTemplate* FindDialogTemplate(int id) {
  auto it = Dialogs().find(id);
  return it == Dialogs().end() ? nullptr : it->second;
}

const std::vector<platform::ui::MenuTemplateItem>* FindMenuTemplate(int id) {
  return menus::FindMenu(id);
}

const std::vector<Accelerator>* FindAcceleratorTable(int id) {
  using namespace platform::ui;
  static const std::vector<Accelerator> table707 = {
      {VK_F2, 33714}, {VK_F3, 33715}, {VK_F4, 33716}, {VK_F5, 33717},
      {VK_F6, 33718}, {VK_F7, 33719}, {VK_F8, 33721},
  };
  return id == 707 ? &table707 : nullptr;
}

std::string LoadString(int id) {
  static const std::map<int, std::string> strings = {
      {101, "&About Varnu..."},
  };
  auto it = strings.find(id);
  return it == strings.end() ? std::string() : it->second;
}

}  // namespace resources
