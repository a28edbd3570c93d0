// Menu 129 (the main window's menu bar) and menu 565 (context menu of the log panes).
#include "resources/menus/menu_list.h"

namespace resources::menus {
namespace {

using platform::ui::MenuItem;
using platform::ui::MenuPopup;
using platform::ui::MenuSeparator;
using platform::ui::MenuTemplateItem;

std::vector<MenuTemplateItem> MainMenu() {
  return {
      MenuPopup("&File",
                {MenuItem("Load Tracks with FITS Images", 32833),
                 MenuItem("Load Tracks with snapshots", 32940),
                 MenuItem("Load Observations", 32906), MenuSeparator(),
                 MenuItem("Photometry Analysis", 33109), MenuItem("Threshold Analysis", 33271),
                 MenuItem("Dataset Navigator", 33674), MenuItem("Monitor Queue", 33910),
                 MenuPopup("Legacy Functions",
                           {MenuItem("DECam Manager", 33847), MenuItem("Track Analysis", 33848),
                            MenuItem("Stat Collector", 33849),
                            MenuItem("Generate Discovery Statistics", 32946)}),
                 MenuSeparator(), MenuItem("E&xit", 32771)}),
      MenuPopup("&Action", {MenuItem("&View Images\tF3", 32806),
                            MenuSeparator(),
                            MenuItem("Calibrate Images", 33711),
                            MenuItem("Debayer Images", 33466),
                            MenuItem("Resize Images", 33226),
                            MenuItem("Plate Solve Images", 32812),
                            MenuItem("Align Images", 32804),
                            MenuItem("Drizzle Images", 33867),
                            MenuSeparator(),
                            MenuItem("Evaluate Images", 33623),
                            MenuItem("Inject Test Targets", 33221),
                            MenuItem("Shuffle Images", 33222),
                            MenuItem("Merge Images", 33460),
                            MenuSeparator(),
                            MenuItem("Express Mode\tF4", 32950),
                            MenuItem("&Batch Mode\tF5", 33142),
                            MenuSeparator(),
                            MenuItem("Evaluate Thresholds", 33853),
                            MenuItem("Synthetic Tracker\tF6", 32784),
                            MenuItem("Fast Tracker\tF8", 33895)}),
      MenuPopup("&Network", {MenuItem("Manage worker nodes for cluster", 32953),
                             MenuItem("Manage worker nodes for this machine", 32954),
                             MenuItem("Manage cluster allocation", 34105), MenuSeparator(),
                             MenuItem("Enable cluster operation", 33825)}),
      MenuPopup(
          "&Settings",
          {MenuItem("&GPU Acceleration", 33844), MenuItem("&Known Objects", 32863),
           MenuItem("&Star Catalog", 32864), MenuItem("&Tracker", 32928),
           MenuItem("&Detection and Tracking", 32774), MenuSeparator(), MenuItem("ObsCodes", 33191),
           MenuItem("&Find_Orb", 32865), MenuItem("Sat ID", 32867),
           MenuItem("FITS Extraction", 32971), MenuSeparator(), MenuItem("&Observatory\tF7", 32866),
           MenuItem("Report Parameters", 33171), MenuItem("Image Directories", 33452),
           MenuSeparator(), MenuItem("&Auto Run", 32938)}),
      MenuPopup(
          "&Tools",
          {MenuItem("Manage Repositories", 33049), MenuItem("Identify Linkages", 33048),
           MenuSeparator(), MenuItem("Download Observations", 32979),
           MenuItem("Existing Observations", 33002), MenuItem("Heliocentric Elements", 34119),
           MenuSeparator(), MenuItem("Report - MPC1992", 33809), MenuItem("Report - ADES", 33810),
           MenuItem("View MPC Reports", 33920), MenuSeparator(),
           MenuItem("SOHO Comet Search", 33536), MenuItem("Apply Transforms", 33772),
           MenuItem("Lightcurve Database", 33588), MenuItem("COBS Comet Lookup", 34104),
           MenuItem("Session Planner", 33563), MenuItem("JPL Horizons Interface", 33723)}),
      MenuPopup("&Calculators",
                {MenuItem("Airmass", 33569), MenuItem("Altitude/Azimuth", 33564),
                 MenuItem("Comet Af(rho)", 33829), MenuItem("Date", 33570),
                 MenuItem("Designation", 33571), MenuItem("Optimal Exposure Time", 32817),
                 MenuItem("Plate Scale", 33568), MenuItem("Sexagesimal", 33572),
                 MenuItem("Speed from Observations", 33565), MenuItem("Submission Time", 33567),
                 MenuItem("Velocity Units", 33573)}),
      MenuPopup("Sate&llites",
                {MenuItem("Satellite Viewer", 33968), MenuItem("Satellite Lookup", 33969),
                 MenuSeparator(), MenuItem("TLE Propagator", 33966),
                 MenuItem("Observations", 33970), MenuSeparator(), MenuItem("Sites.txt", 33998)}),
      MenuPopup("&Plugins", {MenuItem("Plugin Manager...", 34059)}),
      MenuPopup(
          "App&earance",
          {MenuPopup("&Navigation Bar",
                     {MenuItem("Small", 33514), MenuItem("Medium", 33515), MenuItem("Large", 33516),
                      MenuSeparator(), MenuItem("Hidden", 33526), MenuItem("Visible", 33525)}),
           MenuPopup("Colors",
                     {MenuItem("White", 33580), MenuItem("Black", 33584), MenuItem("Gray", 33585),
                      MenuItem("Blue", 33583), MenuItem("Red", 33581)}),
           MenuPopup("Font Size: Text box",
                     {MenuItem("8", 33758), MenuItem("9 (default)", 33752), MenuItem("10", 33753),
                      MenuItem("11", 33757), MenuItem("12", 33754), MenuItem("14", 33756)}),
           MenuPopup("Font Size: Lists",
                     {MenuItem("11", 33760), MenuItem("12", 33761), MenuItem("13 (default)", 33762),
                      MenuItem("14", 33763), MenuItem("15", 33764), MenuItem("16", 33765)})}),
      MenuPopup("&Window", {MenuItem("test", 33010)}),
      MenuPopup("&Help", {MenuItem("&Check for Updates...", 33778), MenuItem("User &Guide", 32921),
                          MenuSeparator(), MenuItem("&About", 32915)}),
  };
}

std::vector<MenuTemplateItem> RichEditContextMenu() {
  return {
      MenuPopup("", {MenuItem("Undo", 33272), MenuItem("Redo", 33278), MenuSeparator(),
                     MenuItem("Cut", 33273), MenuItem("Copy", 33274), MenuItem("Paste", 33275),
                     MenuItem("Delete", 33276), MenuSeparator(), MenuItem("Select All", 33277)})};
}

}  // namespace

const std::vector<MenuTemplateItem>* FindMenu(int id) {
  static const std::vector<MenuTemplateItem> main = MainMenu();
  static const std::vector<MenuTemplateItem> richEdit = RichEditContextMenu();
  switch (id) {
    case 129:
      return &main;
    case 565:
      return &richEdit;
    case 731:
      return &ApplyTransformsMenu();
    case 835:
      return &TransformResultsMenu();
    case 722:
      return &GenerateTransformsMenu();
    case 728:
      return &StdCoefficientsMenu();
    case 725:
      return &StdPairGraphMenu();
    case 734:
      return &GenerateTransformsListMenu();
    case 388:
      return &ImageManagerMenu();
    case 746:
      return &ImageManagerListMenu();
    case 441:
      return &ImgStatsReportMenu();
    case 564:
      return &EvalResultsMenu();
    case 869:
      return &PluginManagerMenu();
    case 873:
      return &PluginManagerListMenu();
    case 874:
      return &PluginDownloadMenu();
    case 872:
      return &PluginDownloadListMenu();
    case 747:
      return &EvalImagesReportListMenu();
    case 850:
      return &CometReportMenu();
    case 851:
      return &CometGraphMenu();
    case 266:
      return &ImgViewerMenu();
    case 506:
      return &ImgViewContextMenu();
    case 211:
      return &TrackNavigatorMenu();
    case 277:
      return &TrackListMenu();
    case 509:
      return &ObservatoryMenu();
    case 512:
      return &ObservatoryListMenu();
    case 295:
      return &ObsListAdesMenu();
    case 279:
      return &ObsAdesListMenu();
    case 604:
      return &KnownObjectsMenu();
    case 410:
      return &KnownObjectsListMenu();
    case 778:
      return &FastTrackerResultsMenu();
    case 826:
      return &FastTrackerResultsListMenu();
    case 701:
      return &TrackViewerMenu();
    case 705:
      return &TrackViewerListMenu();
    case 819:
      return &ReportIodMenu();
    case 817:
      return &PlotSatListMenu();
    case 849:
      return &PlotSatTopMatchMenu();
    case 810:
      return &PlotSatViewerMenu();
    case 809:
      return &PlotSatControlMenu();
    case 787:
      return &TlePropagatorMenu();
    case 806:
      return &TlePropagatorListMenu();
    case 792:
      return &MonitorQueueMenu();
    case 793:
      return &MonitorQueueListMenu();
    case 481:
      return &PhotometrySetsMenu();
    case 476:
      return &PhotometrySetsListMenu();
    case 492:
      return &LightcurveMenu();
    case 499:
      return &PeriodogramMenu();
    case 533:
      return &LightcurvePlotMenu();
    case 889:
      return &LightcurveLegendMenu();
    case 634:
      return &VariableStarsMenu();
    case 635:
      return &VariableStarListMenu();
    case 684:
      return &PhotoMeasurementsMenu();
    case 480:
      return &PhotoMeasurementsListMenu();
    case 486:
      return &PhotoRepositoryMenu();
    case 487:
      return &PhotoRepositoryListMenu();
    case 456:
      return &LinkResultsListMenu();
    case 462:
      return &ObjectRepositoriesMenu();
    case 465:
      return &ObjectRepositoriesListMenu();
    case 461:
      return &RepositoryViewListMenu();
    case 310:
      return &QualityAnalysisListMenu();
    case 579:
      return &OrbitalElementsMenu();
    case 305:
      return &OrbitalElementsListMenu();
    case 695:
      return &EvalImagesGraphMenu();
    case 597:
      return &CompStarsActiveMenu();
    case 601:
      return &ActiveCompStarsListMenu();
    case 600:
      return &CompStarFinderMenu();
    case 556:
      return &ObjectProfileMenu();
    case 704:
      return &SkyCoverageMenu();
    case 698:
      return &DatasetNavigatorMenu();
    case 706:
      return &DatasetListMenu();
    case 756:
      return &FindOrbOnlineResultMenu();
    case 900:
      return &FindOrbViewElementsMenu();
    case 407:
      return &ExistingObservationsMenu();
    case 659:
      return &JplInterfaceMenu();
    case 662:
      return &JplMajorBodyListMenu();
    case 665:
      return &SessionPlannerMenu();
    case 818:
      return &SessionPlannerListMenu();
    default:
      return nullptr;
  }
}

}  // namespace resources::menus
