// Logged runs.
#include "Desktop/Foundation/MCRunLogged.h"

#include "Common/Foundation/MQException.h"

#include <QtGlobal>

#include <exception>

bool MCRunLogged(const char* purpose, const std::function<void()>& work)
{
    // The first matching handler wins, so the project's own types come before the general ones to
    // keep their message or their file and line. The last handler takes thrown values of any other
    // type.
    try {
        work();
        return true;
    } catch (const MQException& e) {
        qWarning("%s failed: %s", purpose, e.GetMessage().c_str());
    } catch (const MQAssert& e) {
        qWarning("%s failed: assertion at %s:%d", purpose, e.GetFile(), e.GetLine());
    } catch (const std::exception& e) {
        qWarning("%s failed: %s", purpose, e.what());
    } catch (...) {
        qWarning("%s failed", purpose);
    }
    return false;
}
