#pragma once

#include <QIcon>

// The pictures of the window's tool bars and menus.
enum class TActionPicture {
    New,
    Open,
    Save,
    Undo,
    Redo,
    Cut,
    Copy,
    Paste,
    CutField,
    CopyField,
    PasteField,
    Add,
    AddSeveral,
    Delete,
    RealArea,
    AddToMark,
    DeleteFromMark,
    Enumerate,
    PseudoMarks,
    EmptyRows,
    Manual,
    FeedBack,
};

QIcon ActionPicture(TActionPicture picture);
