#pragma once
// Every dialog template of the program; each is defined in its own file under dialogs/.

#include "platform/ui/dialog_template.h"

namespace resources::dialogs {

const platform::ui::DialogTemplate& TestHarness();                // 9000: layer tests
const platform::ui::DialogTemplate& SharedControlsTest();         // 9010: shared control tests
const platform::ui::DialogTemplate& MainDialog();                 // 102
const platform::ui::DialogTemplate& About();                      // 100
const platform::ui::DialogTemplate& OpenCLChooser();              // 130
const platform::ui::DialogTemplate& FitsHeader();                 // 138
const platform::ui::DialogTemplate& ConfigTrackerAdaptive();      // 152
const platform::ui::DialogTemplate& MinThreshold();               // 146
const platform::ui::DialogTemplate& ConfigTrackerFast();          // 774
const platform::ui::DialogTemplate& ExcludeImages();              // 176
const platform::ui::DialogTemplate& ProgressCompare();            // 165
const platform::ui::DialogTemplate& ExistingObservations();       // 271
const platform::ui::DialogTemplate& LogFile();                    // 234
const platform::ui::DialogTemplate& Progress();                   // 236
const platform::ui::DialogTemplate& ProgressVizier();             // 287
const platform::ui::DialogTemplate& ProgressResiduals();          // 311
const platform::ui::DialogTemplate& SettingsTracker();            // 313
const platform::ui::DialogTemplate& ProgressGeneric();            // 333
const platform::ui::DialogTemplate& ImageManager();               // 386
const platform::ui::DialogTemplate& ProgressMain();               // 390
const platform::ui::DialogTemplate& Fpack();                      // 395
const platform::ui::DialogTemplate& StatusDownloadObs();          // 442
const platform::ui::DialogTemplate& SpecifyDirectory();           // 448
const platform::ui::DialogTemplate& ProgressComputeConfidence();  // 540
const platform::ui::DialogTemplate& ProgressEvalThresholds();     // 560
const platform::ui::DialogTemplate& SelectWindow();               // 580
const platform::ui::DialogTemplate& SettingsImgDir();             // 622
const platform::ui::DialogTemplate& SelectByFilter();             // 720
const platform::ui::DialogTemplate& CheckUpdates();               // 735
const platform::ui::DialogTemplate& ObsCodes();                   // 517
const platform::ui::DialogTemplate& PathFindOrb();                // 275
const platform::ui::DialogTemplate& LoadMpcorb();                 // 161
const platform::ui::DialogTemplate& LoadMpcorbProgress();         // 163
const platform::ui::DialogTemplate& FilterKnownObj();             // 605
const platform::ui::DialogTemplate& ConfigureReport();            // 250
const platform::ui::DialogTemplate& SendReport();                 // 655
const platform::ui::DialogTemplate& Report();                     // 182
const platform::ui::DialogTemplate& ReportAdes();                 // 252
const platform::ui::DialogTemplate& ReportsSubmitted();           // 798
const platform::ui::DialogTemplate& ConfigReport();               // 510
const platform::ui::DialogTemplate& SaveFitsOptionsDialog();      // 744
const platform::ui::DialogTemplate& LineFixer();                  // 772
const platform::ui::DialogTemplate& ResizeImages();               // 545
const platform::ui::DialogTemplate& CalibrateImages();            // 329
const platform::ui::DialogTemplate& PseudoFlatSettings();         // 543
const platform::ui::DialogTemplate& SkyBackground();              // 678
const platform::ui::DialogTemplate& AlignImages();                // 242
const platform::ui::DialogTemplate& StarExtraction();             // 429
const platform::ui::DialogTemplate& PlateSolve();                 // 187
const platform::ui::DialogTemplate& PlateSolveProgress();         // 191
const platform::ui::DialogTemplate& StarCatalogSettings();        // 582
const platform::ui::DialogTemplate& StarCatalogOptions();         // 107
const platform::ui::DialogTemplate& StarCatalogCmc15();           // 105
const platform::ui::DialogTemplate& StarCatalogApass();           // 583
const platform::ui::DialogTemplate& StarCatalogUcac4();           // 584
const platform::ui::DialogTemplate& StarCatalogGaiaDr2();         // 585
const platform::ui::DialogTemplate& StarCatalogGaiaEdr3();        // 593
const platform::ui::DialogTemplate& StarCatalogAtlas();           // 586
const platform::ui::DialogTemplate& StarCatalogAdvanced();        // 758
const platform::ui::DialogTemplate& ImgStats();                   // 435
const platform::ui::DialogTemplate& ImgStatsReport();             // 439
const platform::ui::DialogTemplate& PlotGraph();                  // 437
const platform::ui::DialogTemplate& GraphResidual();              // 466
const platform::ui::DialogTemplate& OverlaySettingsDialog();      // 339
const platform::ui::DialogTemplate& MarkerSettingsDialog();       // 553
const platform::ui::DialogTemplate& TransformDisplay();           // 549
const platform::ui::DialogTemplate& ImgViewer();                  // 156
const platform::ui::DialogTemplate& CustomObject();               // 167
const platform::ui::DialogTemplate& CustomObjectPixel();          // 195
const platform::ui::DialogTemplate& StarInfo();                   // 592
const platform::ui::DialogTemplate& TrackAstrometry();            // 144
const platform::ui::DialogTemplate& TrackCombine();               // 136
const platform::ui::DialogTemplate& TrackFilter();                // 541
const platform::ui::DialogTemplate& SettingsTrackNavigator();     // 804
const platform::ui::DialogTemplate& TrackNavigator();             // 133
const platform::ui::DialogTemplate& VerifyTrack();                // 289
const platform::ui::DialogTemplate& BlinkStacks();                // 216
const platform::ui::DialogTemplate& SnapshotViewer();             // 335
const platform::ui::DialogTemplate& FastTrackerResults();         // 776
const platform::ui::DialogTemplate& FastTrackPositions();         // 788
const platform::ui::DialogTemplate& FindTrackXY();                // 781
const platform::ui::DialogTemplate& FindTrackRaDec();             // 783
const platform::ui::DialogTemplate& TrackerMetaData();            // 291
const platform::ui::DialogTemplate& ObservatoryConfig();          // 507
const platform::ui::DialogTemplate& ObsListAdes();                // 268
const platform::ui::DialogTemplate& Observations();               // 173
const platform::ui::DialogTemplate& TimeInfo();                   // 285
const platform::ui::DialogTemplate& LabelAdes();                  // 256
const platform::ui::DialogTemplate& ModifyObservation();          // 375
const platform::ui::DialogTemplate& KnownObjects();               // 408
const platform::ui::DialogTemplate& SettingsArtSatMatch();        // 779
const platform::ui::DialogTemplate& ReportIod();                  // 796
const platform::ui::DialogTemplate& SatSites();                   // 822
const platform::ui::DialogTemplate& SessionPlanner();             // 663
const platform::ui::DialogTemplate& PlotSatList();                // 815
const platform::ui::DialogTemplate& PlotSatTopMatches();          // 847
const platform::ui::DialogTemplate& TlePropagator();              // 785
const platform::ui::DialogTemplate& AutoRun();                    // 331
const platform::ui::DialogTemplate& OverrideFile();               // 337
const platform::ui::DialogTemplate& ExpressMode();                // 347

}  // namespace resources::dialogs
