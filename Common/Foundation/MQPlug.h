// A plug and its sockets: an object (the plug side, held by shared
// pointers) and the panes that show it (sockets, holding weak references).
// A socket plugged into the object is listed by it; when the object goes it
// unplugs every socket, and a socket that goes first takes itself off the
// list, so neither side is ever left pointing at the other. Main thread only.
#pragma once

#include <algorithm>
#include <memory>
#include <vector>

template <class T>
class MQSocket;

template <class T>
class MQPlug {
public:
    MQPlug() = default;
    // A copy of the object is not plugged anywhere.
    MQPlug(const MQPlug&) {}
    MQPlug& operator=(const MQPlug&) { return *this; }
    // Every socket is told to plug nothing (a pane clears what it showed).
    virtual ~MQPlug()
    {
        std::vector<MQSocket<T>*> sockets;
        sockets.swap(mSockets);
        for (MQSocket<T>* socket : sockets)
            socket->Unplugged();
    }

    bool HasSockets() const { return !mSockets.empty(); }
    std::size_t GetSocketCount() const { return mSockets.size(); }

private:
    friend class MQSocket<T>;
    void Connect(MQSocket<T>* socket)
    {
        if (std::find(mSockets.begin(), mSockets.end(), socket) == mSockets.end())
            mSockets.push_back(socket);
    }
    void Disconnect(MQSocket<T>* socket)
    {
        const auto it = std::find(mSockets.begin(), mSockets.end(), socket);
        if (it != mSockets.end())
            mSockets.erase(it);
    }

    std::vector<MQSocket<T>*> mSockets;
};

template <class T>
class MQSocket {
public:
    MQSocket() = default;
    MQSocket(const MQSocket&) = delete;
    MQSocket& operator=(const MQSocket&) = delete;
    virtual ~MQSocket()
    {
        if (const std::shared_ptr<T> object = mObject.lock())
            static_cast<MQPlug<T>&>(*object).Disconnect(this);
    }

    // Plugs the object in (an empty pointer unplugs); a derived socket
    // extends it to show what it was given.
    virtual void Plug(const std::shared_ptr<T>& object)
    {
        if (const std::shared_ptr<T> old = mObject.lock())
            static_cast<MQPlug<T>&>(*old).Disconnect(this);
        mObject = object;
        mPlugged = object != nullptr;
        if (object)
            static_cast<MQPlug<T>&>(*object).Connect(this);
    }
    // The object, or none once it has gone.
    std::shared_ptr<T> Lock() const { return mObject.lock(); }
    // True when the object was alive when it was plugged.
    bool IsPlugged() const { return mPlugged; }

private:
    friend class MQPlug<T>;
    // The object is going: its list is already gone.
    void Unplugged()
    {
        mObject.reset();
        Plug(nullptr);
    }

    std::weak_ptr<T> mObject;
    bool mPlugged = false;
};
