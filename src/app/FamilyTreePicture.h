// SPDX-License-Identifier: Apache-2.0
#pragma once

#include "patients/PatientRecord.h"
#include "reports/FamilyTreeLayout.h"
#include "reports/ScreenClass.h"
#include "reports/ui/DrawingFrame.h"

#include <functional>

// The framed white area of the patient form that shows the current patient's family tree,
// drawn with the form picture's geometry for the screen class. It keeps its size: a tree too
// large for it at the readable label size scrolls. It reads the record only while painting;
// RedrawFamilyTree on the view schedules a repaint.
class FamilyTreePicture : public DrawingFrame {
    Q_OBJECT
public:
    // record returns the patient to draw; it is called on every paint.
    FamilyTreePicture(std::function<const PatientRecord&()> record, ScreenClass screenClass, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    // The tree of the current record in an area of width by height. The last one is kept: a
    // large family takes a while to lay out, and the form repaints on every edit.
    const FamilyTreeLayout& Layout(DrawingSurface& surface, int width, int height) const;

    std::function<const PatientRecord&()> m_record;
    ScreenClass m_screenClass;
    mutable struct {
        bool valid = false;
        PatientRecord record;
        int width = 0, height = 0, dpi = 0;
        FamilyTreeLayout layout;
    } m_last;
};
