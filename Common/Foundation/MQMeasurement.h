// A length held in inches with the unit it is shown in, parsed from and
// formatted to texts such as 1.5", 3 cm, 12 pt; and inch/point/twip
// conversions of values, points and rectangles.
#pragma once

#include "Common/Foundation/MQGenericPoint.h"
#include "Common/Foundation/MQGenericRect.h"

#include <cstdint>
#include <string>

class MQMeasurement {
public:
    enum Unit : int32_t { kInches = 0, kCentimeters = 1, kMillimeters = 2, kPoints = 3 };

    MQMeasurement() = default;
    // The value in the unit given; shown in inches afterwards.
    MQMeasurement(double value, int32_t unit);
    // A number and an optional unit word within the first 15 characters;
    // without a word the default unit. Invalid when there is no number or
    // the word is not a unit.
    MQMeasurement(const std::string& text, int32_t defaultUnit);

    void Set(double value, int32_t unit);

    double GetInches() const { return mValue; }
    double GetCentimeters() const { return mValue * 2.54; }
    double GetMillimeters() const { return mValue * 25.4; }
    double GetPoints() const { return mValue * 72.0; }
    void SetInches(double value) { mValue = value; }
    void SetCentimeters(double value) { mValue = value / 2.54; }
    void SetMillimeters(double value) { mValue = value / 25.4; }
    void SetPoints(double value) { mValue = value / 72.0; }

    int32_t GetUnit() const { return mUnit; }
    void SetUnit(int32_t unit) { mUnit = unit; }
    bool IsValid() const { return mValid; }

    MQMeasurement& operator+=(const MQMeasurement& other);
    MQMeasurement& operator-=(const MQMeasurement& other);
    void Negate() { mValue = -mValue; }

    // "%1.3f" inches and a double quote, "%1.1f cm", "%1.0f mm" or
    // "%1.0f pt", always with a decimal point whatever the locale.
    std::string ToString(int32_t unit) const;

private:
    double mValue = 0.0; // inches
    int32_t mUnit = kInches;
    bool mValid = false;
};

double PointsToInches(int32_t points);
MQGenericPoint<double> PointsPointToInches(const MQGenericPoint<int>& point);
MQGenericRect<double> PointsRectToInches(const MQGenericRect<int>& rect);
int32_t InchesToPoints(double inches);
MQGenericPoint<int> InchesPointToPoints(const MQGenericPoint<double>& point);
// Rounds the edges, not the sizes.
MQGenericRect<int> InchesRectToPoints(const MQGenericRect<double>& rect);
int32_t PointsToTwips(int32_t points);
MQGenericRect<int> RectPointsToTwips(const MQGenericRect<int>& rect);
int32_t TwipsToPoints(int32_t twips);
// Divides the edges, not the sizes.
MQGenericRect<int> RectTwipsToPoints(const MQGenericRect<int>& rect);
