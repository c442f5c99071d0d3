#pragma once

#include <QString>

// The untitled document's name.
inline const QString NewFileName = QStringLiteral("Новый.tvk");

// The state of the main window's one document: none open, an untitled one or
// a titled one, and whether it has changes not yet saved.
class TDocumentState {
public:
    bool FileOpened() const { return FFileOpened; }
    // The open document was never saved.
    bool IsNewFile() const { return FIsNewFile; }
    bool Modified() const { return FModified; }
    // Its full path; "Новый.tvk" while untitled; empty when none is open.
    const QString &CurrentFileName() const { return FCurrentFileName; }

    void SetModified(bool modified) { FModified = modified; }
    // A new document, not modified.
    void BecomeUntitled()
    {
        FFileOpened = true;
        FIsNewFile = true;
        FModified = false;
        FCurrentFileName = NewFileName;
    }
    // A document of that file; whether it is modified stays as it was.
    void BecomeTitled(const QString &path)
    {
        FFileOpened = true;
        FIsNewFile = false;
        FCurrentFileName = path;
    }
    void BecomeClosed()
    {
        FFileOpened = false;
        FIsNewFile = false;
        FModified = false;
        FCurrentFileName.clear();
    }

private:
    bool FFileOpened = false;
    bool FIsNewFile = false;
    bool FModified = false;
    QString FCurrentFileName;
};
