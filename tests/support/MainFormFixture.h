#pragma once

#include "model/Common.h"
#include "model/Settings.h"
#include "model/Specification2.h"
#include "support/FixedClock.h"
#include "support/MessageRecorder.h"
#include "support/TempXdg.h"
#include "support/MainWindowParts.h"
#include "ui/main/MainForm.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

// A main window in its own folders, with every prompt and file dialog
// answered by the test, on a clock that the test moves. The real timer does
// not run (the program starts it); tests run its tick by hand. The settings start from their initial
// values and the window reads them from the given settings file text (an
// empty file by default; none for nullptr).
class MainFormFixture {
public:
    // Made before the window, which reads its settings when it is made.
    struct Folders {
        Folders(const TempXdg &xdg, const char *paramsText)
        {
            ResetSettings();
            InitFolders(xdg.path() + "/program");
            if (!paramsText)
                return;
            QFile file(UserDataFolder + "/Params.ini");
            if (file.open(QIODevice::WriteOnly))
                file.write(paramsText);
        }
    };

    struct DialogCall {
        QString title;
        bool save;
        QString presetName;
    };

    explicit MainFormFixture(bool show = true, const char *paramsText = "")
        : folders(xdg, paramsText)
    {
        QDir::setCurrent(documents.path());
        form.SetFileDialog([this](QFileDialog &dialog, const QString &presetName) {
            dialogCalls.append({dialog.windowTitle(), dialog.acceptMode() == QFileDialog::AcceptSave, presetName});
            return dialogAnswers.isEmpty() ? QString() : dialogAnswers.takeFirst();
        });
        if (show)
            form.show();
    }

    QString documentPath(const QString &name) const { return documents.path() + "/" + name; }
    const TDocumentState &state() const { return form.DocumentState(); }

    // An edit of the open document, as the editing commands end it.
    void addMark(const QString &name)
    {
        clock.advance(1000);
        form.Specification()->Marks_Add(name);
        form.SetModified();
    }

    QStringList markNames() const
    {
        QStringList names;
        for (int i = 1; i <= form.Specification()->Marks_GetCount(); ++i)
            names.append(form.Specification()->Marks_GetMarkByIndex(i)->Name);
        return names;
    }

    // A saved document with one mark of the given name; nothing is open after.
    QString makeDocument(const QString &fileName, const QString &markName)
    {
        form.NewFile();
        addMark(markName);
        dialogAnswers.append(documentPath(fileName));
        form.SaveFile();
        form.CloseFile();
        dialogCalls.clear();
        return documentPath(fileName);
    }

    TempXdg xdg;
    QTemporaryDir documents;
    MessageRecorder recorder;
    // Near the real time, since the ages of files are real.
    FixedClock clock{QDateTime::currentDateTime().addMSecs(-QTime::currentTime().msec())};
    QList<DialogCall> dialogCalls;
    QStringList dialogAnswers;
    Folders folders;
    TfrmMain form;
    const MainWindowParts ui{form};
};
