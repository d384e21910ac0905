// A length in inches with a stepper: the field shows "%1.3f" and the inch
// mark and cannot be typed into; the value is kept unrounded, so a length
// read in points and saved unchanged comes back as it was (a spin box
// rounding to its decimals would lose a point: 104 / 72 shown as 1.444
// gives 103).
#pragma once

#include <QAbstractSpinBox>

#include <cstdint>
#include <functional>

class MCMarginsStepperController : public QAbstractSpinBox {
public:
    // 0 to 9 inches by 0.125, not wrapping.
    explicit MCMarginsStepperController(QWidget* parent = nullptr);
    ~MCMarginsStepperController() override;

    double inchesValue() const { return mInches; }
    // Clamped to the range.
    void setInchesValue(double inches);
    // Whole points, truncated.
    std::int32_t pointsValue() const;
    void setPointsValue(std::int32_t points);

    void setRange(double minimum, double maximum);
    double minimum() const { return mMinimum; }
    double maximum() const { return mMaximum; }
    void setIncrement(double increment) { mIncrement = increment; }
    double increment() const { return mIncrement; }

    // One step up (positive) or down; stops at the range's ends.
    void stepBy(int steps) override;

    // Told after every change of the value, by a step or a setter.
    void setChangeAction(std::function<void(double before)> action) { mChanged = std::move(action); }

    StepEnabled stepEnabled() const override;

private:
    void updateTextField();

    double mInches = 0.0;
    double mMinimum = 0.0;
    double mMaximum = 9.0;
    double mIncrement = 0.125;
    std::function<void(double before)> mChanged;
};
