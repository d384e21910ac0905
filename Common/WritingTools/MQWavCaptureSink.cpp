/*
 * Gathers 16-bit samples in memory and packs a list of samples into the bytes of a WAV file. Begin
 * empties the current buffer, Write appends to it and End moves it onto the finished list, so
 * sound without an End never shows up there. One mutex guards the buffers, the rate and the
 * suspended flag; WriteWav is static and touches none of them.
 */
#include "Common/WritingTools/MQWavCaptureSink.h"

#include "Common/Foundation/MQAtomicFileWriter.h"

#include <cstdint>

namespace {

void Put32(std::string& out, std::uint32_t value)
{
    // Least significant byte first, as RIFF wants: 22050, or 0x5622, goes out as 22 56 00 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void Put16(std::string& out, std::uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

} // namespace

void MQWavCaptureSink::Begin(int sampleRate)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSampleRate = sampleRate;
    mCurrent.clear();
}

void MQWavCaptureSink::Write(const std::int16_t* samples, std::size_t count)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mCurrent.insert(mCurrent.end(), samples, samples + count);
}

void MQWavCaptureSink::End()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mDone.push_back(std::move(mCurrent));
    // A moved-from vector may hold anything, so it is emptied before the next Write appends to it.
    mCurrent.clear();
}

void MQWavCaptureSink::Suspend()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSuspended = true;
}

void MQWavCaptureSink::Resume()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSuspended = false;
}

bool MQWavCaptureSink::IsSuspended() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSuspended;
}

void MQWavCaptureSink::Stop()
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Only the unfinished utterance is dropped; those already ended stay in mDone.
    mCurrent.clear();
    mSuspended = false;
}

std::vector<std::vector<std::int16_t>> MQWavCaptureSink::GetUtterances() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mDone;
}

int MQWavCaptureSink::GetSampleRate() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mSampleRate;
}

void MQWavCaptureSink::WriteWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate)
{
    const std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
    std::string bytes = "RIFF";
    // The RIFF size leaves out its own first 8 bytes, so the 44 header bytes count as 36. Three
    // samples make 6 data bytes and a size of 42.
    Put32(bytes, 36 + data);
    bytes += "WAVEfmt ";
    Put32(bytes, 16);
    Put16(bytes, 1); // PCM
    Put16(bytes, 1); // mono
    Put32(bytes, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second: each mono frame takes 2 bytes, so 22050 gives 44100.
    Put32(bytes, static_cast<std::uint32_t>(sampleRate) * 2);
    Put16(bytes, 2);
    Put16(bytes, 16);
    bytes += "data";
    Put32(bytes, data);
    for (std::int16_t sample : samples)
        Put16(bytes, static_cast<std::uint16_t>(sample));
    MQAtomicFileWriter::WriteFile(path, bytes);
}
