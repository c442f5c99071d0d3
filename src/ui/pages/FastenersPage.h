#pragma once

#include "ui/pages/MainPage.h"

class QHeaderView;
class QLabel;
class QTreeView;
class TFastenersModel;

// The page "Метизы": the fastener takeoff with its total weight above it.
class TFastenersPage : public TMainPage {
    Q_OBJECT

public:
    TFastenersPage(QTabWidget *pages, TSpecification &document, const TDocumentState &state);

    QHeaderView *ListHeader() const;
    void DocumentChanged(const TDocumentChange &change);

private:
    void RefreshMetizes();
    void ShowTotal();

    QLabel *panMetizesHeader = nullptr;
    QTreeView *lvMetizes = nullptr;
    TFastenersModel *FModel = nullptr;
};
