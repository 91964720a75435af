#include "gui/history/sites_form.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include "app/bytes.h"
#include "gui/app/main_form.h"
#include "gui/history/site_timeline_page.h"
#include "gui/logs/consumption_chart.h"
#include "history/site_read.h"
#include "logs/alarm_log.h"
#include "model/image_builder.h"
#include "model/instruction_set.h"
#include "model/system_file.h"
#include "store/history_store.h"
#include "support/gui_test_support.h"

using namespace qd::gui;
using namespace qd::gui::test;
using qd::history::AlarmEvent;
using qd::logs::ConsumptionRows;
using qd::logs::YearMonth;

namespace {

namespace kind = qd::logs::alarm_kind;

constexpr std::uint32_t Nord = 310001;
constexpr std::uint32_t Etoile = 310002;
constexpr std::uint32_t Alpha = 310003;
// The three reads of Nord: the first, one with two items changed, one after a reset of the log.
const std::string FirstRead = "2024-12-20 10:00:00";
const std::string ChangedRead = "2026-03-05 09:30:00";
const std::string ResetRead = "2026-03-20 08:00:00";

// The sample system as controller `serial` named `name` holds it, after `edit`.
qd::ControllerImage ImageOf(std::uint32_t serial, const std::string& name,
                            const std::function<void(qd::SystemConfig&)>& edit = {}) {
  qd::WorkingConfig config;
  const qd::FileResult read =
      qd::ReadSystemFile(config, PathOf(TestDataPath(QStringLiteral("sample_system.xml"))));
  if (!read.ok) qFatal("%s", read.error.c_str());
  config.system.SystemName = name;
  if (edit) edit(config.system);
  qd::BuildImage(config, qd::LocalDateTime{2024, 1, 2, 3, 4, 5, 1});
  qd::bytes::PutU32LE(config.image.Span(), qd::layout::SerialNumber, serial);
  return config.image;
}

// Nord's two changes: a program line of machine 2 and a trigger setting of machine 3.
void ChangeTwoItems(qd::SystemConfig& system) {
  system.Machines[1].Programs[0].Lines[10].SetInstruction(static_cast<int>(qd::Instruction::Wait));
  system.Machines[2].Trigger.bytes[qd::TriggerSettings::AdjustHighOffset] = 40;
}

// Every month from..to: machine 1 doses 10 L with pump 1 in 20 washes of program 1, machine 2 5 L with
// pump 2 in 10 washes without a program.
ConsumptionRows Months(YearMonth from, YearMonth to) {
  ConsumptionRows rows;
  for (YearMonth m = from; m <= to;
       m = m.month == 12 ? YearMonth{m.year + 1, 1} : YearMonth{m.year, m.month + 1}) {
    qd::logs::ConsumptionRow first{m, 1, {}};
    first.counters[qd::logs::FirstProgramCounter] = 20;
    first.counters[qd::logs::FirstPumpCounter] = 2000;
    qd::logs::ConsumptionRow second{m, 2, {}};
    second.counters[qd::logs::NoProgramCounter] = 10;
    second.counters[qd::logs::FirstPumpCounter + 1] = 1000;
    rows.push_back(first);
    rows.push_back(second);
  }
  return rows;
}

qd::history::ReadRecord Read(const qd::ControllerImage& image, const std::string& readAt,
                             ConsumptionRows months, std::vector<AlarmEvent> alarms) {
  std::optional<qd::history::ReadRecord> read = qd::history::RecordOfRead(image, readAt);
  if (!read) qFatal("the sample image is not readable");
  read->months = std::move(months);
  read->alarms = std::move(alarms);
  return *read;
}

// Three sites in the default store: Nord read three times over 39 months (its log reset in the last
// month), Étoile once, Alpha once without any month.
void RecordSites() {
  const std::vector<AlarmEvent> older = {{"2023-05-01 08:00", kind::LowSoapLevel, 3, 0},
                                         {"2024-11-11 11:11", kind::Pressure, 0, 0}};
  std::vector<AlarmEvent> later = older;
  later.push_back({"2025-06-01 06:00", kind::DispenseError, 2, 0});
  later.push_back({"2026-02-02 02:02", kind::Pressure, 0, 0});
  std::vector<AlarmEvent> latest = later;
  latest.push_back({"2026-03-10 07:00", kind::LowSoapLevel, 1, 0});
  // After the reset the controller counts March again from nothing: 2 L and 4 washes of machine 1 so far.
  ConsumptionRows afterReset = {{{2026, 3}, 1, {}}, {{2026, 3}, 2, {}}};
  afterReset[0].counters[qd::logs::FirstProgramCounter] = 4;
  afterReset[0].counters[qd::logs::FirstPumpCounter] = 400;

  const qd::ControllerImage nord = ImageOf(Nord, "W\xE4scherei Nord");
  const qd::ControllerImage changed = ImageOf(Nord, "W\xE4scherei Nord", ChangeTwoItems);
  ConsumptionRows etoileMonths = Months({2025, 3}, {2026, 1});
  const std::vector<qd::history::ReadRecord> reads = {
      Read(nord, FirstRead, Months({2023, 1}, {2024, 12}), older),
      Read(changed, ChangedRead, Months({2024, 4}, {2026, 3}), later),
      Read(changed, ResetRead, afterReset, latest),
      Read(ImageOf(Etoile, "Blanchisserie \xC9toile"), "2026-02-01 12:00:00", etoileMonths, {}),
      Read(ImageOf(Alpha, "Alpha Laundry"), "2026-01-15 16:45:00", {}, {})};
  QString error;
  const auto store = qd::store::HistoryStore::Open(qd::store::DefaultStoreLocation(), error);
  if (!store) qFatal("%s", qPrintable(error));
  for (const qd::history::ReadRecord& read : reads)
    if (!store->Record(read, error)) qFatal("%s", qPrintable(error));
}

template <typename T>
T* Child(QWidget& window, const char* name) {
  T* child = window.findChild<T*>(QString::fromLatin1(name));
  if (child == nullptr) qFatal("no %s", name);
  return child;
}

QString Cell(const QAbstractItemModel* model, int row, int column) {
  return model->index(row, column).data().toString();
}

QStringList Column(const QAbstractItemModel* model, int column) {
  QStringList cells;
  for (int row = 0; row < model->rowCount(); ++row)
    cells << Cell(model, row, column);
  return cells;
}

QStringList Row(const QAbstractItemModel* model, int row) {
  QStringList cells;
  for (int column = 0; column < model->columnCount(); ++column)
    cells << Cell(model, row, column);
  return cells;
}

// The program with three sites recorded and pump prices for pumps 1 and 2.
struct Fixture {
  Fixture() {
    app.preferences.Set(QStringLiteral("PumpPrice1"), QStringLiteral("2.000"));
    app.preferences.Set(QStringLiteral("PumpPrice2"), QStringLiteral("1.000"));
    RecordSites();
  }
  ~Fixture() {
    WaitUntil([this] { return !sites.Loading(); });
  }

  // Shows the window and waits for its list and the first site's page.
  bool Open() {
    sites.show();
    return WaitUntil([this] { return !sites.Loading(); });
  }
  bool Choose(std::uint32_t serial) {
    return sites.ChooseSite(serial) && WaitUntil([this] { return !sites.Loading(); });
  }
  QAbstractItemModel* List() { return Child<QTableView>(sites, "SiteGrid")->model(); }
  QString Status() { return Child<QLabel>(sites, "StatusLabel")->text(); }

  AppFixture app;
  TSitesForm& sites = app.app.Sites();
};

}  // namespace

class SitesFormTest : public QObject {
  Q_OBJECT

 private slots:
  void listsEverySiteAtAGlanceAndFiltersAsTyped() {
    Fixture f;
    f.app.app.Main().findChild<QAction*>(QStringLiteral("SitesBtn"))->trigger();
    QVERIFY(f.sites.isVisible());
    QVERIFY(WaitUntil([&f] { return !f.sites.Loading(); }));
    const QString store = qd::store::DefaultStoreLocation().Text();
    QCOMPARE(f.Status(), QStringLiteral("3 sites in the history store %1.").arg(store));
    QCOMPARE(Child<QLabel>(f.sites, "StoreLocationLabel")->text(), store + QStringLiteral(" (default)"));
    QAbstractItemModel* list = f.List();
    QCOMPARE(Column(list, 1),
             (QStringList{QStringLiteral("Alpha Laundry"), QStringLiteral("Blanchisserie Étoile"),
                          QStringLiteral("Wäscherei Nord")}));
    // Nord: the twelve months up to its last contact are 2025-04..2026-03, March with the counts from
    // before the reset; the alarm of 2026-03-10 came after the previous contact.
    QCOMPARE(Row(list, 2), (QStringList{QStringLiteral("310001"), QStringLiteral("Wäscherei Nord"),
                                        QStringLiteral("2026-03-20 08:00"), QStringLiteral("1"),
                                        QStringLiteral("182.00 L"), QStringLiteral("304.00")}));
    QCOMPARE(Row(list, 0).mid(3),
             (QStringList{QStringLiteral("0"), QStringLiteral("0.00 L"), QStringLiteral("0.00")}));
    // The first site's page is shown at once.
    QCOMPARE(f.sites.ShownSite().site.identity.serial, Alpha);

    auto* grid = Child<QTableView>(f.sites, "SiteGrid");
    grid->sortByColumn(4, Qt::DescendingOrder);
    QCOMPARE(Column(list, 0),
             (QStringList{QStringLiteral("310001"), QStringLiteral("310002"), QStringLiteral("310003")}));

    const struct {
      QString search;
      QStringList serials;
    } searches[] = {
        {QStringLiteral("nord"), {QStringLiteral("310001")}},
        {QStringLiteral("ÉTOILE"), {QStringLiteral("310002")}},
        {QStringLiteral(" 310003 "), {QStringLiteral("310003")}},
        {QStringLiteral("3100"),
         {QStringLiteral("310001"), QStringLiteral("310002"), QStringLiteral("310003")}},
        {QStringLiteral("laundromat"), {}},
    };
    auto* search = Child<QLineEdit>(f.sites, "SiteSearchEdit");
    for (const auto& row : searches) {
      search->clear();
      QTest::keyClicks(search, row.search);
      QCOMPARE(Column(list, 0), row.serials);
      QVERIFY2(f.Status().endsWith(QStringLiteral("Matching the search: %1.").arg(row.serials.size())),
               qPrintable(f.Status()));
    }
  }

  void showsEveryMonthOfASiteByYearAndExportsThem() {
    Fixture f;
    QVERIFY(f.Open());
    QVERIFY(f.Choose(Nord));
    QVERIFY(Child<QLabel>(f.sites, "SiteLabel")
                ->text()
                .startsWith(QStringLiteral("Wäscherei Nord (serial 310001)")));

    // Two reads of 24 months each and a third after a reset: 2023-01 .. 2026-03.
    const auto& months = Child<ConsumptionChartPanel>(f.sites, "ChartPanel")->Chart().Months();
    QCOMPARE(months.size(), std::size_t{39});
    QCOMPARE(months.front().month, (YearMonth{2023, 1}));
    QCOMPARE(months.back().month, (YearMonth{2026, 3}));
    QCOMPARE(months.back().totals.volumeCounts, 2400u + 1000u);  // the 2000 counted before the reset kept
    QCOMPARE(Child<QLabel>(f.sites, "MonthsLabel")->text(),
             QStringLiteral("39 months, January 2023 to March 2026."));

    auto* years = Child<QTableWidget>(f.sites, "YearGrid");
    QCOMPARE(Row(years->model(), 0),
             (QStringList{QStringLiteral("2026"), QStringLiteral("3"), QStringLiteral("47.00 L"),
                          QStringLiteral("94"), QStringLiteral("79.00")}));
    for (int row = 1; row <= 3; ++row)
      QCOMPARE(Row(years->model(), row),
               (QStringList{QString::number(2026 - row), QStringLiteral("12"), QStringLiteral("180.00 L"),
                            QStringLiteral("360"), QStringLiteral("300.00")}));
    QCOMPARE(years->rowCount(), 4);

    Child<QComboBox>(f.sites, "MachineSelectComboBox")->setCurrentIndex(2);
    QCOMPARE(Row(years->model(), 0).mid(2),
             (QStringList{QStringLiteral("15.00 L"), QStringLiteral("30"), QStringLiteral("15.00")}));

    ScriptedUser user;
    const QString path = f.app.preferences.FolderPath() + QStringLiteral("/nord.csv");
    user.ChooseFile(path);
    Child<QPushButton>(f.sites, "ExportCsvBtn")->click();
    QCOMPARE(user.FileDialogs().size(), std::size_t{1});
    QCOMPARE(user.FileDialogs()[0].fileName.section(QLatin1Char('/'), -1),
             QStringLiteral("consumption_310001_2023-01_2026-03_machine_2.csv"));
    const QStringList lines =
        QString::fromLatin1(ReadFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 1 + 39);
    QVERIFY(lines[0].startsWith(QStringLiteral("month,machine,no_program,")));
    QVERIFY2(lines.last().startsWith(QStringLiteral("2026-03,2,10,")), qPrintable(lines.last()));
    QVERIFY2(lines.last().endsWith(QStringLiteral(",5.00")), qPrintable(lines.last()));
  }

  void timelineCountsChangesAndComparesTwoReads() {
    Fixture f;
    QVERIFY(f.Open());
    QVERIFY(f.Choose(Nord));
    auto* snapshots = Child<QTableWidget>(f.sites, "SnapshotGrid");
    QCOMPARE(Column(snapshots->model(), 0),
             (QStringList{QString::fromStdString(ResetRead), QString::fromStdString(ChangedRead),
                          QString::fromStdString(FirstRead)}));
    QCOMPARE(Column(snapshots->model(), 1),
             (QStringList{QStringLiteral("no change"), QStringLiteral("2 changes"),
                          QStringLiteral("first read")}));
    auto* comparison = Child<QLabel>(f.sites, "ComparisonLabel");
    auto* differences = Child<QTableWidget>(f.sites, "SnapshotDifferenceGrid");
    // The newest read is chosen and compared with the one before it.
    QCOMPARE(comparison->text(),
             QStringLiteral("No changes from the read of %1 to the read of %2.")
                 .arg(QString::fromStdString(ChangedRead), QString::fromStdString(ResetRead)));
    QCOMPARE(differences->rowCount(), 0);

    const QStringList changedPlaces = {QStringLiteral("Machine 2 / Program 1 / Line 11"),
                                       QStringLiteral("Machine 3 / Trigger / High adjust %")};
    const auto between = [](const std::string& before, const std::string& after) {
      return QStringLiteral("2 changes from the read of %1 to the read of %2.")
          .arg(QString::fromStdString(before), QString::fromStdString(after));
    };
    const struct {
      std::vector<std::string> chosen;
      bool pressCompare;
      QString summary;
      QStringList places;
    } choices[] = {
        {{ChangedRead}, false, between(FirstRead, ChangedRead), changedPlaces},
        {{FirstRead, ResetRead}, true, between(FirstRead, ResetRead), changedPlaces},
        {{FirstRead},
         false,
         QStringLiteral("The read of %1 is the first one kept of this site")
             .arg(QString::fromStdString(FirstRead)),
         {}},
    };
    SiteTimelinePage& timeline = f.sites.Timeline();
    for (const auto& choice : choices) {
      timeline.ChooseSnapshots(choice.chosen);
      if (choice.pressCompare) Child<QPushButton>(f.sites, "CompareSnapshotsBtn")->click();
      QVERIFY(WaitUntil([&f] { return !f.sites.Loading(); }));
      QVERIFY2(comparison->text().startsWith(choice.summary), qPrintable(comparison->text()));
      QCOMPARE(Column(differences->model(), 0), choice.places);
    }
    timeline.ChooseSnapshots({ChangedRead});
    QVERIFY(WaitUntil([&f] { return !f.sites.Loading(); }));
    QCOMPARE(Cell(differences->model(), 1, 2), QStringLiteral("40"));
  }

  void alarmsNewestFirst() {
    Fixture f;
    QVERIFY(f.Open());
    QVERIFY(f.Choose(Nord));
    QCOMPARE(Child<QLabel>(f.sites, "AlarmCountLabel")->text(),
             QStringLiteral("Alarms recorded: 5, since the previous contact: 1."));
    QAbstractItemModel* alarms = Child<QTableWidget>(f.sites, "AlarmGrid")->model();
    QCOMPARE(Column(alarms, 0),
             (QStringList{QStringLiteral("2026-03-10 07:00"), QStringLiteral("2026-02-02 02:02"),
                          QStringLiteral("2025-06-01 06:00"), QStringLiteral("2024-11-11 11:11"),
                          QStringLiteral("2023-05-01 08:00")}));
    QCOMPARE(Cell(alarms, 0, 1), QStringLiteral("Low soap level, Pump: 1."));
    QCOMPARE(Cell(alarms, 2, 1), QStringLiteral("Dispense error, Machine: 2."));

    // A site without alarms or months shows empty pages, not the last site's.
    QVERIFY(f.Choose(Alpha));
    QCOMPARE(alarms->rowCount(), 0);
    QCOMPARE(Child<QTableWidget>(f.sites, "YearGrid")->rowCount(), 0);
    QVERIFY(!Child<QPushButton>(f.sites, "ExportCsvBtn")->isEnabled());
  }

  void anUnusableStoreIsNamedWithTheReason_data() {
    QTest::addColumn<QString>("preference");
    QTest::addColumn<QString>("status");
    QTest::newRow("password in the address")
        << QStringLiteral("postgresql://tech:secret@db.example/sites")
        << QStringLiteral("No history store can be used: the store address holds a password");
    QTest::newRow("folder that cannot be made") << QStringLiteral("{folder}/plain-file/history.sqlite")
                                                << QStringLiteral(
                                                       "The history store {folder}/plain-file/history.sqlite "
                                                       "cannot be used: cannot create the folder");
    QTest::newRow("not a store")
        << QStringLiteral("https://example.org/store")
        << QStringLiteral("No history store can be used: https://example.org/store: the store is");
  }

  void anUnusableStoreIsNamedWithTheReason() {
    QFETCH(QString, preference);
    QFETCH(QString, status);
    Fixture f;
    const QString folder = f.app.preferences.FolderPath();
    QFile plain(folder + QStringLiteral("/plain-file"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    f.app.preferences.Set(QLatin1String(qd::store::StorePreferenceKey),
                          preference.replace(QStringLiteral("{folder}"), folder));
    QVERIFY(f.Open());
    QVERIFY2(f.Status().startsWith(status.replace(QStringLiteral("{folder}"), folder)),
             qPrintable(f.Status()));
    QCOMPARE(f.List()->rowCount(), 0);
    QVERIFY(Child<QLabel>(f.sites, "SiteLabel")->text().startsWith(QStringLiteral("Choose a site")));

    // Back to the default store.
    QVERIFY(f.sites.ChangeStore(QString()));
    QVERIFY(WaitUntil([&f] { return !f.sites.Loading(); }));
    QVERIFY(!f.app.preferences.Contains(QLatin1String(qd::store::StorePreferenceKey)));
    QCOMPARE(f.List()->rowCount(), 3);
  }

  void theStoreIsChosenAndKeptInThePreferences() {
    Fixture f;
    ScriptedUser user;
    QVERIFY(f.Open());
    const QString key = QLatin1String(qd::store::StorePreferenceKey);

    // A refused address keeps the store in use and says why.
    QVERIFY(!f.sites.ChangeStore(QStringLiteral("postgresql://tech:secret@db.example/sites")));
    QCOMPARE(user.Boxes().size(), std::size_t{1});
    QVERIFY(user.Boxes()[0].text.contains(QStringLiteral("~/.pgpass")));
    QVERIFY(!f.app.preferences.Contains(key));
    QCOMPARE(f.List()->rowCount(), 3);

    // Another file through the Change... box: an empty store, and the choice kept.
    const QString other = f.app.preferences.FolderPath() + QStringLiteral("/team/history.sqlite");
    QTimer::singleShot(0, [other] {
      auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      dialog->setTextValue(QStringLiteral("  %1 ").arg(other));
      dialog->accept();
    });
    Child<QPushButton>(f.sites, "ChangeStoreBtn")->click();
    QVERIFY(WaitUntil([&f] { return !f.sites.Loading(); }));
    QCOMPARE(f.app.preferences.Get(key).toString(), other);
    QCOMPARE(f.List()->rowCount(), 0);
    QVERIFY2(f.Status().startsWith(QStringLiteral("No sites in the history store %1 yet").arg(other)),
             qPrintable(f.Status()));
    QCOMPARE(f.sites.ShownSite().found, false);

    // A PostgreSQL address is kept in its one spelling.
    QVERIFY(f.sites.ChangeStore(QStringLiteral("postgres://tech@127.0.0.1:1/sites")));
    QCOMPARE(f.app.preferences.Get(key).toString(), QStringLiteral("postgresql://tech@127.0.0.1:1/sites"));
    QVERIFY(WaitUntil([&f] { return !f.sites.Loading(); }));
    QVERIFY2(f.Status().startsWith(
                 QStringLiteral("The history store postgresql://tech@127.0.0.1:1/sites cannot be used: ")),
             qPrintable(f.Status()));
  }

  // A read from the controller is recorded and joins the list while it is shown.
  void aReadFromTheControllerJoinsTheListShown() {
    Simulator sim({QStringLiteral("--serial"), QStringLiteral("424242")});
    AppFixture f;
    TSitesForm& sites = f.app.Sites();
    sites.show();
    QVERIFY(WaitUntil([&sites] { return !sites.Loading(); }));
    QVERIFY(!sites.ChooseSite(424242));
    QVERIFY(f.ReadFromController(sim));
    QVERIFY(WaitUntil([&sites] { return !sites.Loading() && sites.ChooseSite(424242); }));
  }
};

QTEST_MAIN(SitesFormTest)
#include "sites_form_test.moc"
