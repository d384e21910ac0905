// An object that notifications are about; identified only by the address
// of this part, never called by the centre.
#pragma once

class MQSubject {
public:
    MQSubject() = default;
    MQSubject(const MQSubject&) = default;
    MQSubject& operator=(const MQSubject&) = default;
    // Drops the later posts that are about this subject, so that no flush
    // delivers a notification whose subject is gone.
    virtual ~MQSubject();
};
