// The catalogue at its shipped size (Data/Sortament.dat as the build packs
// it): reading it as the position properties dialog does when it is made,
// making the whole dialog, and the size list of the largest standard (1,276
// seamless pipes): showing it, filtering it as the user types, jumping to a
// typed size and painting it page by page while it scrolls.
//
//   catalogue_bench            the first run and the median of the next 30
//   catalogue_bench --smoke    one run; checks what the steps give, not times

#include "MachineLoad.h"

#include "model/Common.h"
#include "model/Logger.h"
#include "model/Sortament.h"
#include "ui/dialogs/ProfileForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTreeWidget>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

double msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

struct TTiming {
    double First = 0;
    double Median = 0;
};

// The first run apart, since the first opening is what the user waits for;
// then the median of the others. Each run gives its own time in ms.
TTiming Time(int runs, const std::function<double()> &run)
{
    TTiming timing;
    timing.First = run();
    std::vector<double> rest;
    for (int i = 1; i < runs; ++i)
        rest.push_back(run());
    if (rest.empty())
        return timing;
    std::nth_element(rest.begin(), rest.begin() + rest.size() / 2, rest.end());
    timing.Median = rest[rest.size() / 2];
    return timing;
}

QTreeWidgetItem *StandardNode(QTreeWidget *tree, const QString &standard)
{
    for (int g = 0; g < tree->topLevelItemCount(); ++g)
        for (int i = 0; i < tree->topLevelItem(g)->childCount(); ++i)
            if (tree->topLevelItem(g)->child(i)->text(0).contains(standard))
                return tree->topLevelItem(g)->child(i);
    return nullptr;
}

// A program folder with the shipped data files and fresh per-user folders.
bool PrepareFolders(const QTemporaryDir &root)
{
    for (const char *base : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME"})
        qputenv(base, (root.path() + QLatin1Char('/') + QLatin1String(base)).toUtf8());
    const QString program = root.path() + QStringLiteral("/program");
    QDir().mkpath(program + QStringLiteral("/Data"));
    InitFolders(program);
    bool copied = QFile::copy(QStringLiteral(PACKED_CATALOGUE), DataFolder + QStringLiteral("/Sortament.dat"));
    for (const char *name : {"/Steels.txt", "/Notes.txt"})
        copied = QFile::copy(QStringLiteral(SHIPPED_DATA_DIR) + QLatin1String(name), DataFolder + QLatin1String(name))
                 && copied;
    return copied;
}

struct TCheck {
    bool Ok = true;
    void operator()(bool condition, const char *what)
    {
        if (!condition) {
            out() << "FAILED: " << what << "\n";
            Ok = false;
        }
    }
};

}  // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const bool smoke = application.arguments().contains(QStringLiteral("--smoke"));
    const int runs = smoke ? 1 : 31;
    QTemporaryDir root;
    TCheck check;
    check(root.isValid() && PrepareFolders(root), "the shipped files could be set out");
    QStringList messages;
    SetMessageSink([&](MessageKind, const QString &text) { messages << text; });
    const QString loadBefore = LoadAverage();

    // Reading: the first run also copies the shipped file to the user.
    TSortamentCatalogue catalogue;
    const TTiming read = Time(runs, [&] {
        QElapsedTimer timer;
        timer.start();
        catalogue = LoadSortamentFile();
        return msSince(timer);
    });
    qsizetype standards = 0;
    qsizetype sizes = 0;
    for (const TSortamentGroup &group : catalogue) {
        standards += group.Items.size();
        for (const TSortamentItem &item : group.Items)
            sizes += item.Sortament.List.size();
    }
    check(catalogue.size() == 7 && sizes == 4163, "the catalogue reads whole");

    QWidget window;
    window.resize(900, 760);
    TfrmProfile *form = nullptr;
    const TTiming making = Time(smoke ? 1 : 5, [&] {
        delete form;
        QElapsedTimer timer;
        timer.start();
        form = new TfrmProfile(&window);
        return msSince(timer);
    });
    check(messages.isEmpty(), "the dialog is made without a message");
    form->findChild<QTabWidget *>(QStringLiteral("pcSections"))->setCurrentIndex(0);
    form->show();

    auto *tree = form->findChild<QTreeWidget *>(QStringLiteral("tvSortaments"));
    auto *list = form->findChild<QTableWidget *>(QStringLiteral("lvSections"));
    auto *filter = form->findChild<QLineEdit *>(QStringLiteral("edSectionsFilter"));
    QTreeWidgetItem *pipes = StandardNode(tree, QStringLiteral("ГОСТ 8732-78"));
    QTreeWidgetItem *beams = StandardNode(tree, QStringLiteral("ГОСТ 8239-89"));
    check(pipes && beams, "the seamless pipes are in the tree");
    if (!check.Ok)
        return 1;

    const TTiming showing = Time(runs, [&] {
        tree->setCurrentItem(beams);
        QElapsedTimer timer;
        timer.start();
        tree->setCurrentItem(pipes);
        return msSince(timer);
    });
    check(list->rowCount() == 1276, "the size list shows 1,276 pipes");

    // Typing "108" into the filter, one character at a time.
    bool filtered = true;
    const TTiming filtering = Time(runs, [&] {
        filter->clear();
        QElapsedTimer timer;
        timer.start();
        for (const char *typed : {"1", "10", "108"})
            filter->setText(QLatin1String(typed));
        const double ms = msSince(timer) / 3;
        for (int row = 0; row < list->rowCount(); ++row)
            filtered = filtered && list->item(row, 0)->text().startsWith(QLatin1String("108x"));
        filtered = filtered && list->rowCount() > 0;
        return ms;
    });
    check(filtered, "the filter keeps the 108 mm pipes only");
    filter->clear();

    // The last size of the list: the search passes every row.
    const TTiming jumping = Time(runs, [&] {
        list->setCurrentCell(0, 0);
        list->keyboardSearch(QString());
        QElapsedTimer timer;
        timer.start();
        list->keyboardSearch(QStringLiteral("550x75"));
        return msSince(timer);
    });
    check(list->currentRow() == 1275, "typing jumps to the last size");

    // Painting the list page by page from the top to the bottom.
    QScrollBar *bar = list->verticalScrollBar();
    int pages = 0;
    const TTiming painting = Time(runs, [&] {
        double slowest = 0;
        pages = 0;
        for (int value = bar->minimum(); value <= bar->maximum(); value += qMax(1, bar->pageStep())) {
            bar->setValue(value);
            QElapsedTimer timer;
            timer.start();
            list->viewport()->grab();
            slowest = qMax(slowest, msSince(timer));
            ++pages;
        }
        return slowest;
    });
    delete form;

    const qint64 fileBytes = QFileInfo(QStringLiteral(PACKED_CATALOGUE)).size();
    if (smoke) {
        out() << (check.Ok ? "catalogue bench: results as expected\n" : "catalogue bench: results differ\n");
        return check.Ok ? 0 : 1;
    }
    out() << "Sortament.dat: " << fileBytes << " bytes, " << catalogue.size() << " groups, " << standards
          << " standards, " << sizes << " sizes. " << QThread::idealThreadCount() << " cores, load average "
          << loadBefore << " before the runs and " << LoadAverage() << " after them.\n\n"
          << "| step | first run, ms | median of the others, ms |\n|---|---:|---:|\n";
    const auto row = [](const char *step, const TTiming &timing) {
        out() << "| " << step << " | " << QString::number(timing.First, 'f', 2) << " | "
              << QString::number(timing.Median, 'f', 2) << " |\n";
    };
    row("reading the catalogue (version check, read, inflate, parse)", read);
    row("making the dialog (catalogue tree, steel grades, notes, favourites)", making);
    row("showing the 1,276 seamless pipes", showing);
    row("filtering them, per typed character", filtering);
    row("jumping to a typed size (the last one)", jumping);
    out() << "| painting a page of the size list, slowest of " << pages << " pages | "
          << QString::number(painting.First, 'f', 2) << " | " << QString::number(painting.Median, 'f', 2) << " |\n";
    return check.Ok ? 0 : 1;
}
