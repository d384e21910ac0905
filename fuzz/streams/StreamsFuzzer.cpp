// Feeds arbitrary bytes to the stream readers: plain, data and text input
// streams over memory blocks and over buffered file streams. A reader may
// raise MQException ("Corrupted file"); anything else is a fault.
#include "Common/Foundation/MQException.h"
#include "Common/Foundation/MQFileStream.h"
#include "Common/Foundation/MQFileStreamImp.h"
#include "Common/Foundation/MQGenericRange.h"
#include "Common/Foundation/MQGenericRect.h"
#include "Common/Foundation/MQIDataStream.h"
#include "Common/Foundation/MQIStream.h"
#include "Common/Foundation/MQITextStream.h"
#include "Common/Foundation/MQMemObject.h"
#include "Common/Foundation/MQOStream.h"
#include "Common/Foundation/MQStreamHelpers.h"
#include "Common/Foundation/MQStreamObject.h"
#include "Common/Foundation/MQString.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// A read-only file held in memory, so that the file back end is fuzzed
// without touching the disk.
class MemoryFile : public MQFileStreamImp {
public:
    explicit MemoryFile(std::string content) : mContent(std::move(content)) {}
    void Write(const void*, int32_t) override { throw MQFileException(9); }
    // Gives a short count at the end instead of failing: with 10 bytes held and the position at 8,
    // a request for 5 copies 2 and returns 2, and the next request returns 0.
    int32_t Read(void* destination, int32_t count) override
    {
        // SetPosition accepts a position past the end, which makes the difference negative; the
        // outer max turns that, or a negative count, into a read of nothing.
        const int32_t n = std::max(0, std::min(count, int32_t(mContent.size()) - mPosition));
        std::memcpy(destination, mContent.data() + mPosition, std::size_t(n));
        mPosition += n;
        return n;
    }
    int32_t GetPosition() override { return mPosition; }
    void SetPosition(int32_t position) override
    {
        if (position < 0)
            throw MQFileException(22);
        mPosition = position;
    }
    int32_t GetSize() override { return int32_t(mContent.size()); }
    void SetSize(int32_t) override { throw MQFileException(9); }
    void Flush() override {}
    int Open(bool write) override { return write ? 13 : 0; }
    void Close() override {}

private:
    std::string mContent;
    int32_t mPosition = 0;
};

// Reads what its script says: the script is the fuzzer's first bytes, so
// the same data is read as many differently shaped objects.
class ScriptedObject : public MQStreamObject {
public:
    // The script and its cursor are held by reference, so both must outlive the object. Nested
    // objects move the same cursor on.
    ScriptedObject(const std::string& script, std::size_t& at, int depth) : mScript(script), mAt(at), mDepth(depth) {}

    void Read(MQIStream& s) override
    {
        // One byte gives 1 to 16 steps: 35 gives 1 + 35 % 16 = 4. The steps end early when the
        // script runs out, and each takes at least one script byte, so the script's length bounds
        // the number of steps however deeply objects nest.
        const std::size_t steps = 1 + Next() % 16;
        for (std::size_t i = 0; i < steps && mAt < mScript.size(); ++i)
            Step(s, Next());
    }
    void Write(MQOStream&) const override {}

private:
    // Unsigned, so that bytes above 127 cannot make the remainders taken from them negative. An
    // exhausted script yields 0 rather than reading past its end.
    unsigned char Next() { return mAt < mScript.size() ? static_cast<unsigned char>(mScript[mAt++]) : 0; }

    // Picks one typed read from the script byte, so 53 gives 53 % 18 = 17, a nested object. The
    // values are thrown away: what matters is how the stream copes with the request.
    void Step(MQIStream& s, unsigned char op)
    {
        switch (op % 18) {
        case 0: { char v; s >> v; break; }
        case 1: { short v; s >> v; break; }
        case 2: { long v; s >> v; break; }
        case 3: { int v; s >> v; break; }
        case 4: { double v; s >> v; break; }
        case 5: { bool v; s >> v; break; }
        case 6: { float v; s >> v; break; }
        case 7: { std::string v; s.ReadString(v); break; }
        case 8: { MQString v; s.ReadMQString(v); break; }
        case 9: { std::vector<MQString> v; s.ReadMQStringVector(v); break; }
        case 10: { std::vector<std::string> v; s.ReadStringVector(v); break; }
        case 11: {
            MQMemObject block;
            MQOStream out(block);
            s.ReadBlock(out);
            break;
        }
        case 12: {
            MQMemObject block;
            ReadMemObject(s, block);
            break;
        }
        case 13: { MQGenericPoint<int> v; s.ReadPoint(v); break; }
        case 14: { MQGenericRect<int> v; s.ReadRect(v); break; }
        case 15: { MQGenericDimension<int> v; s.ReadDimension(v); break; }
        case 16: { MQGenericRange<int> v; s.ReadRange(v); break; }
        default:
            // The outermost object has depth 0, so the deepest child has depth 8. There this step
            // uses up its script byte and reads nothing, which keeps the recursion short.
            if (mDepth < 8) {
                // The child goes on in the script where its parent stopped, and the parent resumes
                // after it. With the script 1, 17, 0, 3 the parent plans two steps, the first
                // opens a child, the child plans one step and reads an int, and the parent then
                // finds no script left.
                ScriptedObject child(mScript, mAt, mDepth + 1);
                s.ReadObject(child);
            }
            break;
        }
    }

    const std::string& mScript;
    std::size_t& mAt;
    int mDepth;
};

void ReadAll(MQIStream& s, const std::string& script)
{
    std::size_t at = 0;
    // Stops at the end of the stream or of the script; the count of 64 is a limit that holds even
    // if an object moves neither on.
    for (int i = 0; i < 64 && !s.AtEnd() && at < script.size(); ++i) {
        ScriptedObject object(script, at, 0);
        s.ReadObject(object);
        const int32_t position = s.GetPosition();
        // After each object the position must lie between 0 and the length. A trap is not an
        // exception, so the caller's catch cannot swallow it.
        if (position < 0 || position > s.GetLength())
            __builtin_trap();
    }
}

void ReadText(MQITextStream& s)
{
    int emptyLines = 0;
    for (int i = 0; i < 256 && !s.AtEnd(); ++i) {
        // Lines, numbers and strings take turns, so each read starts wherever a read of another
        // kind left the stream.
        switch (i % 4) {
        case 0: s.ReadLine(emptyLines); break;
        case 1: { int v; s >> v; break; }
        case 2: { MQString v; s.ReadMQString(v); break; }
        default: { short v; s >> v; break; }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    // First byte: which reader; then a script length and the script; the rest is the stream.
    const unsigned char mode = data[0];
    // The script is cut to the bytes there are. With 10 bytes of input, a length byte of 3 leaves
    // 5 for the stream, while 200 is cut to 8 and leaves an empty stream.
    const std::size_t scriptLength = std::min<std::size_t>(data[1], size - 2);
    const std::string script(reinterpret_cast<const char*>(data + 2), scriptLength);
    const std::string bytes(reinterpret_cast<const char*>(data + 2 + scriptLength), size - 2 - scriptLength);

    try {
        MQMemObject block;
        block.Write(bytes.data(), int32_t(bytes.size()));
        switch (mode % 5) {
        case 0: {
            MQIStream in(block);
            ReadAll(in, script);
            break;
        }
        // Objects are read only when one of the two header checks accepts the data.
        case 1: {
            MQIDataStream in(block);
            if (in.IsNativeFile() || in.FindNativeHeader())
                ReadAll(in, script);
            break;
        }
        // No header is asked for, so data that the case above would turn away reaches the typed
        // reads too.
        case 2: {
            MQIDataStream in(block);
            ReadAll(in, script);
            break;
        }
        // The same data reader over a file stream. The result of the header search is ignored, so
        // reading goes on from wherever the search ends.
        case 3: {
            MQFileStream file(std::make_shared<MemoryFile>(bytes), MQFileStream::kRead);
            MQIDataStream in(file);
            in.FindNativeHeader();
            ReadAll(in, script);
            break;
        }
        // The text reader follows its own fixed pattern and leaves the script unused.
        default: {
            MQITextStream in(block);
            ReadText(in);
            break;
        }
        }
    } catch (const MQException&) {
        // Bad input is reported; that is the sound outcome.
    }
    return 0;
}
