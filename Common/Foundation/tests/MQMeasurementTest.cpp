// Lengths: parsing, formatting and inch/point/twip conversions.
#include "Common/Foundation/MQMeasurement.h"

#include <gtest/gtest.h>

#include <clocale>

// Unit numbers run 0 inches, 1 centimetres, 2 millimetres, 3 points, as the rows show. The default
// unit counts when the text names none, so "7" with default 2 is 7 mm.
TEST(Measurement, Parsing)
{
    struct Case {
        const char* name;
        const char* text;
        int32_t defaultUnit;
        bool valid;
        double inches;
        int32_t unit;
    };
    // At most 15 characters are looked at. 1.0000000000001 fills all 15, so its cm goes unseen and
    // the default, inches, applies; in the last row the cut falls just after cm and drops the x.
    const Case cases[] = {
        {"inches word", "1.5 in", 0, true, 1.5, 0},
        {"inches capitals", "2 INCHES", 3, true, 2.0, 0},
        {"double quote", "0.5 \"", 3, true, 0.5, 0},
        {"centimetres joined", "3cm", 0, true, 3 / 2.54, 1},
        {"points with dot", "12 PT.", 0, true, 12 / 72.0, 3},
        {"points plural", "36 pts", 0, true, 0.5, 3},
        {"millimetres", "25.4 mm", 0, true, 1.0, 2},
        {"default unit", "7", 2, true, 7 / 25.4, 2},
        {"leading blanks and sign", "  -1.25 in", 0, true, -1.25, 0},
        {"unknown word keeps the number", "3 feet", 0, false, 3.0, 0},
        {"no number", "in 3", 0, false, 0.0, 0},
        {"empty", "", 0, false, 0.0, 0},
        {"only the first 15 characters", "1.0000000000001 cm", 0, true, 1.0000000000001, 0},
        {"word cut at 15", "1            cmx", 0, true, 1 / 2.54, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MQMeasurement m(c.text, c.defaultUnit);
        EXPECT_EQ(m.IsValid(), c.valid);
        EXPECT_DOUBLE_EQ(m.GetInches(), c.inches);
        // The unit is compared for valid texts alone. An invalid one may still carry a number: "3
        // feet" yields 3.0 in the default unit.
        if (c.valid) {
            EXPECT_EQ(m.GetUnit(), c.unit);
        }
    }
}

TEST(Measurement, Formatting)
{
    const MQMeasurement inch(1.0, MQMeasurement::kInches);
    // Each unit has its own precision: 2.54 cm prints with one decimal as 2.5, 25.4 mm as the
    // whole number 25, and inches with three decimals.
    EXPECT_EQ(inch.ToString(1), "2.5 cm");
    EXPECT_EQ(inch.ToString(0), "1.000\"");
    EXPECT_EQ(inch.ToString(3), "72 pt");
    EXPECT_EQ(inch.ToString(2), "25 mm");
    // 9 is no known unit, and the text falls back to inches.
    EXPECT_EQ(inch.ToString(9), "1.000\"");
    // A locale with a decimal comma must not reach document texts.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
        EXPECT_EQ(MQMeasurement(1.5, 0).ToString(0), "1.500\"");
        EXPECT_DOUBLE_EQ(MQMeasurement("1.5 in", 0).GetInches(), 1.5);
        // The locale belongs to the whole process, so it is put back before other tests run.
        // EXPECT does not leave the function on failure, so this line is reached even then.
        std::setlocale(LC_NUMERIC, "C");
    }
}

TEST(Measurement, ValuesAndUnits)
{
    MQMeasurement m(2.54, MQMeasurement::kCentimeters);
    EXPECT_TRUE(m.IsValid());
    EXPECT_EQ(m.GetUnit(), 0); // shown in inches whatever the unit given
    EXPECT_DOUBLE_EQ(m.GetInches(), 1.0);
    EXPECT_DOUBLE_EQ(m.GetPoints(), 72.0);
    EXPECT_DOUBLE_EQ(m.GetMillimeters(), 25.4);
    m.SetPoints(36);
    EXPECT_DOUBLE_EQ(m.GetInches(), 0.5);
    // From here 0.5 + 1.0 is 1.5, less 0.25 is 1.25, and negated is -1.25.
    m += MQMeasurement(1.0, 0);
    EXPECT_DOUBLE_EQ(m.GetInches(), 1.5);
    m -= MQMeasurement(0.25, 0);
    m.Negate();
    EXPECT_DOUBLE_EQ(m.GetInches(), -1.25);
    EXPECT_FALSE(MQMeasurement().IsValid());
}

TEST(Measurement, Conversions)
{
    EXPECT_EQ(InchesRectToPoints({0.1, 0.1, 0.1, 0.1}), MQRect(7, 7, 7, 7));
    // 30 twips are 1.5 points. The origin becomes 1 and the size 2, which agrees with the far
    // edge: 60 twips are 3 points, and 3 - 1 is 2.
    EXPECT_EQ(RectTwipsToPoints({30, 30, 30, 30}), MQRect(1, 1, 2, 2));
    EXPECT_EQ(RectPointsToTwips({1, 2, 3, 4}), MQRect(20, 40, 60, 80));
    EXPECT_EQ(InchesToPoints(0.5 / 72), 1); // halves go up
    // A half goes towards the larger number, not away from zero, so -0.5 points becomes 0 and not
    // -1.
    EXPECT_EQ(InchesToPoints(-0.5 / 72), 0);
    // 39 / 20 is 1.95 and gives 1: here the fraction is dropped, not rounded.
    EXPECT_EQ(TwipsToPoints(39), 1);
    EXPECT_EQ(PointsToTwips(3), 60);
    EXPECT_DOUBLE_EQ(PointsToInches(36), 0.5);
    EXPECT_EQ(InchesPointToPoints({1.0, 0.25}), MQPoint(72, 18));
    EXPECT_EQ(PointsPointToInches({72, 36}), (MQGenericPoint<double>(1.0, 0.5)));
    const MQGenericRect<double> inches = PointsRectToInches({36, 72, 36, 144});
    EXPECT_DOUBLE_EQ(inches.origin.x, 0.5);
    EXPECT_DOUBLE_EQ(inches.size.width, 0.5);
    EXPECT_DOUBLE_EQ(inches.size.height, 2.0);
}
