// What the board item tests share: a recorder of value-change
// notifications and a graphics context that writes down what it fills and
// draws.
#pragma once

#include "Common/Foundation/MQNotification.h"
#include "Common/Foundation/MQNotificationCenter.h"
#include "Common/Foundation/MQObserver.h"
#include "Common/Foundation/MQValueBaseDelegate.h"
#include "Common/Framework/MQColor.h"
#include "Common/Framework/tests/MQTestGraphicsImp.h"

#include <sstream>
#include <string>
#include <vector>

// Every "MQAttributeValueChangeNotification" about one subject, or about
// any when the subject is null.
class ValueChangeLog : public MQObserver {
public:
    explicit ValueChangeLog(MQSubject* subject = nullptr)
    {
        MQNotificationCenter::GetInstance().AddObserver(this, MQString(kMQAttributeValueChangeNotification),
                                                        subject);
    }
    void Notify(const MQNotification& notification) override { subjects.push_back(notification.GetSubject()); }
    std::vector<MQSubject*> subjects;
};

inline std::string RectText(const MQRect& r)
{
    std::ostringstream out;
    out << "(" << r.origin.x << "," << r.origin.y << "," << r.size.width << "," << r.size.height << ")";
    return out.str();
}

inline std::string ColorText(const MQColor& c)
{
    std::ostringstream out;
    out << c.Red() << "/" << c.Green() << "/" << c.Blue();
    return out.str();
}

// One line an operation: "fill (x,y,w,h) r/g/b", "gradient (..) x0->x1",
// "text (..) align 'text'".
class RecordingGraphicsImp : public MQTestGraphicsImp {
public:
    explicit RecordingGraphicsImp(std::vector<std::string>& log) : mLog(log) {}
    void FillRect(const MQRect& rect, const MQColor& color) override
    {
        mLog.push_back("fill " + RectText(rect) + " " + ColorText(color));
    }
    void FillGradient(const MQRect& rect, const MQPoint& start, const MQPoint& end, const MQColor& first,
                      const MQColor& second) override
    {
        mLog.push_back("gradient " + RectText(rect) + " " + std::to_string(start.x) + "->" + std::to_string(end.x) +
                       " " + ColorText(first) + " " + ColorText(second));
    }
    void DrawRect(const MQRect& rect, const MQPen&, const MQBrush&) override { mLog.push_back("frame " + RectText(rect)); }
    void DrawTextInRect(const std::string& text, const MQRect& rect, int32_t alignment, const MQFontSpec&,
                        bool) override
    {
        mLog.push_back("text " + RectText(rect) + " " + std::to_string(alignment) + " '" + text + "'");
    }

private:
    std::vector<std::string>& mLog;
};
