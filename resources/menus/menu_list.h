#pragma once
// Menu resources by id.

#include <vector>

#include "platform/ui/menu.h"

namespace resources::menus {

const std::vector<platform::ui::MenuTemplateItem>* FindMenu(int id);

const std::vector<platform::ui::MenuTemplateItem>& ImageManagerMenu();            // 388
const std::vector<platform::ui::MenuTemplateItem>& ImageManagerListMenu();        // 746
const std::vector<platform::ui::MenuTemplateItem>& ImgStatsReportMenu();          // 441
const std::vector<platform::ui::MenuTemplateItem>& EvalResultsMenu();             // 564
const std::vector<platform::ui::MenuTemplateItem>& EvalImagesReportListMenu();    // 747
const std::vector<platform::ui::MenuTemplateItem>& CometReportMenu();             // 850
const std::vector<platform::ui::MenuTemplateItem>& CometGraphMenu();              // 851
const std::vector<platform::ui::MenuTemplateItem>& ImgViewerMenu();               // 266
const std::vector<platform::ui::MenuTemplateItem>& ImgViewContextMenu();          // 506
const std::vector<platform::ui::MenuTemplateItem>& TrackNavigatorMenu();          // 211
const std::vector<platform::ui::MenuTemplateItem>& TrackListMenu();               // 277
const std::vector<platform::ui::MenuTemplateItem>& ObservatoryMenu();             // 509
const std::vector<platform::ui::MenuTemplateItem>& ObservatoryListMenu();         // 512
const std::vector<platform::ui::MenuTemplateItem>& ObsListAdesMenu();             // 295
const std::vector<platform::ui::MenuTemplateItem>& ObsAdesListMenu();             // 279
const std::vector<platform::ui::MenuTemplateItem>& KnownObjectsMenu();            // 604
const std::vector<platform::ui::MenuTemplateItem>& KnownObjectsListMenu();        // 410
const std::vector<platform::ui::MenuTemplateItem>& FastTrackerResultsMenu();      // 778
const std::vector<platform::ui::MenuTemplateItem>& FastTrackerResultsListMenu();  // 826
const std::vector<platform::ui::MenuTemplateItem>& TrackViewerMenu();             // 701
const std::vector<platform::ui::MenuTemplateItem>& TrackViewerListMenu();         // 705
const std::vector<platform::ui::MenuTemplateItem>& ReportIodMenu();               // 819
const std::vector<platform::ui::MenuTemplateItem>& PlotSatListMenu();             // 817
const std::vector<platform::ui::MenuTemplateItem>& PlotSatTopMatchMenu();         // 849
const std::vector<platform::ui::MenuTemplateItem>& PlotSatViewerMenu();           // 810
const std::vector<platform::ui::MenuTemplateItem>& PlotSatControlMenu();          // 809
const std::vector<platform::ui::MenuTemplateItem>& TlePropagatorMenu();           // 787
const std::vector<platform::ui::MenuTemplateItem>& TlePropagatorListMenu();       // 806
const std::vector<platform::ui::MenuTemplateItem>& MonitorQueueMenu();            // 792
const std::vector<platform::ui::MenuTemplateItem>& MonitorQueueListMenu();        // 793
const std::vector<platform::ui::MenuTemplateItem>& PhotometrySetsMenu();          // 481
const std::vector<platform::ui::MenuTemplateItem>& PhotoMeasurementsMenu();       // 684
const std::vector<platform::ui::MenuTemplateItem>& PhotoMeasurementsListMenu();   // 480
const std::vector<platform::ui::MenuTemplateItem>& PhotoRepositoryMenu();         // 486
const std::vector<platform::ui::MenuTemplateItem>& PhotoRepositoryListMenu();     // 487
const std::vector<platform::ui::MenuTemplateItem>& PhotometrySetsListMenu();      // 476
const std::vector<platform::ui::MenuTemplateItem>& LightcurveMenu();              // 492
const std::vector<platform::ui::MenuTemplateItem>& LightcurvePlotMenu();          // 533
const std::vector<platform::ui::MenuTemplateItem>& LightcurveLegendMenu();        // 889
const std::vector<platform::ui::MenuTemplateItem>& PeriodogramMenu();             // 499
const std::vector<platform::ui::MenuTemplateItem>& VariableStarsMenu();           // 634
const std::vector<platform::ui::MenuTemplateItem>& VariableStarListMenu();        // 635
const std::vector<platform::ui::MenuTemplateItem>& ObjectRepositoriesMenu();      // 462
const std::vector<platform::ui::MenuTemplateItem>& ObjectRepositoriesListMenu();  // 465
const std::vector<platform::ui::MenuTemplateItem>& RepositoryViewListMenu();      // 461
const std::vector<platform::ui::MenuTemplateItem>& LinkResultsListMenu();         // 456
const std::vector<platform::ui::MenuTemplateItem>& QualityAnalysisListMenu();     // 310
const std::vector<platform::ui::MenuTemplateItem>& OrbitalElementsMenu();         // 579
const std::vector<platform::ui::MenuTemplateItem>& OrbitalElementsListMenu();     // 305
const std::vector<platform::ui::MenuTemplateItem>& EvalImagesGraphMenu();         // 695
const std::vector<platform::ui::MenuTemplateItem>& CompStarsActiveMenu();         // 597
const std::vector<platform::ui::MenuTemplateItem>& ActiveCompStarsListMenu();     // 601
const std::vector<platform::ui::MenuTemplateItem>& CompStarFinderMenu();          // 600
const std::vector<platform::ui::MenuTemplateItem>& ObjectProfileMenu();           // 556
const std::vector<platform::ui::MenuTemplateItem>& SkyCoverageMenu();             // 704
const std::vector<platform::ui::MenuTemplateItem>& DatasetNavigatorMenu();        // 698
const std::vector<platform::ui::MenuTemplateItem>& DatasetListMenu();             // 706
const std::vector<platform::ui::MenuTemplateItem>& FindOrbOnlineResultMenu();     // 756
const std::vector<platform::ui::MenuTemplateItem>& FindOrbViewElementsMenu();     // 900
const std::vector<platform::ui::MenuTemplateItem>& ExistingObservationsMenu();    // 407
const std::vector<platform::ui::MenuTemplateItem>& JplInterfaceMenu();            // 659
const std::vector<platform::ui::MenuTemplateItem>& JplMajorBodyListMenu();        // 662
const std::vector<platform::ui::MenuTemplateItem>& SessionPlannerMenu();          // 665
const std::vector<platform::ui::MenuTemplateItem>& SessionPlannerListMenu();      // 818
const std::vector<platform::ui::MenuTemplateItem>& ApplyTransformsMenu();         // 731
const std::vector<platform::ui::MenuTemplateItem>& TransformResultsMenu();        // 835
const std::vector<platform::ui::MenuTemplateItem>& GenerateTransformsMenu();      // 722
const std::vector<platform::ui::MenuTemplateItem>& StdCoefficientsMenu();         // 728
const std::vector<platform::ui::MenuTemplateItem>& StdPairGraphMenu();            // 725
const std::vector<platform::ui::MenuTemplateItem>& GenerateTransformsListMenu();  // 734
const std::vector<platform::ui::MenuTemplateItem>& PluginManagerMenu();      // 869
const std::vector<platform::ui::MenuTemplateItem>& PluginManagerListMenu();  // 873
const std::vector<platform::ui::MenuTemplateItem>& PluginDownloadMenu();     // 874
const std::vector<platform::ui::MenuTemplateItem>& PluginDownloadListMenu(); // 872

}  // namespace resources::menus
