#pragma once

#include <QList>
#include <QString>

namespace zivo::ui {

// An entry of a related-reports pop-up: its caption and the main-menu entry it presses. A hidden
// one is in the pop-up but not shown; an empty caption takes the menu entry's own.
struct CentreReport {
    QString caption;
    QString entry;
    bool hidden = false;
};

// A picture of the control centre: the file it shows from Images/ and the main-menu entry it
// presses (none: it does nothing). With reports, a related-reports picture lies under it and pops
// them up.
struct CentrePicture {
    QString file;
    QString entry;
    QList<CentreReport> reports = {};
    bool hidden = false;
};

// A picture panel and the navigation button that brings it to the front (none: no button does).
struct CentrePanel {
    QString name;    // objectName of the panel
    QString button;  // objectName of its navigation button; empty without one
    QString caption; // the button's text
    bool buttonHidden = false;
    QList<CentrePicture> pictures;
};

// Every panel of the control centre, in stack order; the warehouse documents' panel is in front
// at start.
const QList<CentrePanel> &controlCentrePanels();
// The panel in front when the control centre opens.
QString controlCentreStartPanel();

} // namespace zivo::ui
