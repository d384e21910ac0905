// The inch stepper.
#include "Desktop/Dialogs/MCMarginsStepperController.h"

#include "Common/Dialogs/MQInchMeasure.h"
#include "Desktop/Foundation/MCStringConversions.h"

#include <QLineEdit>

#include <algorithm>

MCMarginsStepperController::MCMarginsStepperController(QWidget* parent) : QAbstractSpinBox(parent)
{
    setWrapping(false);
    setReadOnly(true);
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setAccelerated(false);
    updateTextField();
}

MCMarginsStepperController::~MCMarginsStepperController() = default;

// The action gets the old value, and only if the clamped value differs from it. With the range 0
// to 9, setting 9.125 while at 9 changes nothing and makes no call.
void MCMarginsStepperController::setInchesValue(double inches)
{
    const double before = mInches;
    mInches = std::clamp(inches, mMinimum, mMaximum);
    updateTextField();
    if (mChanged && mInches != before)
        mChanged(before);
}

std::int32_t MCMarginsStepperController::pointsValue() const
{
    return MQInchMeasure::PointsFromInches(mInches);
}

void MCMarginsStepperController::setPointsValue(std::int32_t points)
{
    setInchesValue(MQInchMeasure::InchesFromPoints(points));
}

void MCMarginsStepperController::setRange(double minimum, double maximum)
{
    mMinimum = minimum;
    // std::clamp needs a lower bound no greater than the upper one, so setRange(2, 1) becomes 2 to
    // 2.
    mMaximum = std::max(minimum, maximum);
    mInches = std::clamp(mInches, mMinimum, mMaximum);
    updateTextField();
}

// The clamp in setInchesValue() stops at the ends: 8.95 plus one step of 0.125 gives 9.
void MCMarginsStepperController::stepBy(int steps)
{
    setInchesValue(mInches + steps * mIncrement);
}

// Looks only at the value and the range. The base class allows no steps in a read-only box, which
// would disable the arrows here.
QAbstractSpinBox::StepEnabled MCMarginsStepperController::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (mInches < mMaximum)
        enabled |= StepUpEnabled;
    if (mInches > mMinimum)
        enabled |= StepDownEnabled;
    return enabled;
}

void MCMarginsStepperController::updateTextField()
{
    lineEdit()->setText(StringWithStdString(MQInchMeasure::FormatInches(mInches)));
}
