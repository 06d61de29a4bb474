/*
 * Decodes numbers, strings and arrays from a model file held in memory, reading forward from pos_.
 * Every read first asks need or arrayFits for room; the first failure sets a sticky error, and
 * every later read then returns 0, null or an empty result. Single values go through take, which
 * reverses bytes into the scratch area when the file's byte order differs from the host's. Arrays
 * are checked against the bytes that remain before a block is allocated from the caller's
 * MemoryParam, and are then copied once, swapped when needed. Float reads also record whether any
 * value was NaN or infinite.
 */
#include "mesh2d/io/ByteBuffer.h"

#include <bit>
#include <cstdio>
#include <cstring>

#include "mesh2d/Mesh2D.h"
#include "mesh2d/util/UtDebug.h"
#include "mesh2d/util/UtMemory.h"

namespace mesh2d {
namespace {

uint32_t bswap32(uint32_t v) { return __builtin_bswap32(v); }

}  // namespace

ByteBuffer::ByteBuffer(const void* data, int size)
    : start_(static_cast<const uint8_t*>(data)),
      pos_(start_),
      end_(start_),
      size_(0),
      hostBigEndian_(Mesh2D::getHostByteOrder() == 1) {
    // With null data or a size of zero or less, size stays 0 and end equals start, so the first
    // read fails with a range error.
    if (start_ && size > 0) {
        size_ = size;
        end_ = start_ + size;
    }
    std::memset(scratch_, 0, sizeof(scratch_));
}

ByteBuffer::~ByteBuffer() = default;

void ByteBuffer::setPosition(int position) {
    // A position equal to the size is allowed and leaves no bytes to read.
    if (position < 0 || position > size_) {
        addError("range error");
        return;
    }
    pos_ = start_ + position;
}

void ByteBuffer::addError(const char* message) {
    if (hasError_) {
        return;  // the first error is the one that explains the failure
    }
    hasError_ = true;
    // The message is prefixed with the position where the error was found, and snprintf cuts it to
    // fit errorText_.
    std::snprintf(errorText_, sizeof(errorText_), "[%d] %s", getPosition(), message ? message : "");
}

bool ByteBuffer::need(int bytes) {
    if (hasError()) {
        return false;
    }
    // A negative byte count is refused as well, so a corrupt length cannot move pos_ backwards.
    if (bytes < 0 || end_ - pos_ < bytes) {
        addError("range error");
        return false;
    }
    return true;
}

bool ByteBuffer::swapping() const { return dataBigEndian_ != hostBigEndian_; }

const uint8_t* ByteBuffer::take(int n) {
    if (!need(n)) {
        // On failure the caller reads zeroed scratch bytes, so every number read after an error
        // comes out as 0.
        std::memset(scratch_, 0, sizeof(scratch_));
        return scratch_;
    }
    if (swapping()) {
        for (int i = 0; i < n; ++i) {
            // The bytes are reversed while copying: file bytes 01 02 03 04 become 04 03 02 01 in
            // the scratch area.
            scratch_[i] = pos_[n - 1 - i];
        }
    } else {
        std::memcpy(scratch_, pos_, static_cast<size_t>(n));
    }
    pos_ += n;
    return scratch_;
}

void ByteBuffer::noteFloat(uint32_t bits) {
    // An exponent field with every bit set means NaN or infinity.
    if ((bits & 0x7F800000u) == 0x7F800000u) {
        nonFinite_ = true;
    }
}

int ByteBuffer::readNum() {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        if (!need(1)) {
            return 0;
        }
        // Example: bytes 0x81 0x00 first give value 1, with more to follow; then (1 << 7) | 0
        // gives 128.
        const uint8_t b = *pos_++;
        if (i == 3) {
            // The fourth byte may not have its top bit set, which caps the result at 28 bits, so
            // the value is never negative.
            if (b & 0x80) {
                addError("readNum error");
                return 0;
            }
            return (value << 7) | b;
        }
        value = (value << 7) | (b & 0x7F);
        if (!(b & 0x80)) {
            return value;
        }
    }
    return value;  // not reached
}

int32_t ByteBuffer::readInt() {
    int32_t v;
    // Going through take means the byte swap applies, and after an error the result is 0.
    std::memcpy(&v, take(4), 4);
    return v;
}

float ByteBuffer::readFloat() {
    uint32_t bits;
    std::memcpy(&bits, take(4), 4);
    noteFloat(bits);
    return std::bit_cast<float>(bits);
}

double ByteBuffer::readDouble() {
    double v;
    std::memcpy(&v, take(8), 8);
    return v;
}

// A single byte needs no swapping, so it is read directly.
uint8_t ByteBuffer::readUnsignedByte() { return need(1) ? *pos_++ : 0; }

int8_t ByteBuffer::readByte() { return static_cast<int8_t>(readUnsignedByte()); }

bool ByteBuffer::readBoolean() { return readUnsignedByte() != 0; }

LDString* ByteBuffer::readString(MemoryParam* param) {
    const int n = readNum();
    if (!need(n)) {
        return nullptr;
    }
    LDString* s = LD_NEW(param) LDString(reinterpret_cast<const char*>(pos_), n, param);
    // pos_ moves past the string bytes before the allocation is checked, so a failed allocation
    // still records its error at the position after the string.
    pos_ += n;
    if (!s) {
        addError("out of memory for a string");
        return nullptr;
    }
    // A length mismatch is only printed, and the string is still returned.
    if (s->length() != n) {
        std::fprintf(stdout, "string length not match!!\n");
    }
    return s;
}

StringRef ByteBuffer::readStringRef() {
    const int n = readNum();
    if (!need(n)) {
        lastRef_.set(nullptr, 0);
        return lastRef_;
    }
    // The view points into the file's bytes without copying them, and lastRef_ is overwritten by
    // the next call.
    lastRef_.set(reinterpret_cast<const char*>(pos_), n);
    pos_ += n;
    return lastRef_;
}

// An array's elements must be in the file: count x element size may not exceed
// the bytes that remain, so a tiny file cannot ask for a huge block.
bool ByteBuffer::arrayFits(int count, int elementSize) {
    if (hasError()) {
        return false;
    }
    // The product is computed in 64 bits so a large count cannot wrap; for example, 3 ints need 12
    // bytes, so they are refused when only 10 bytes remain.
    if (count < 0 || static_cast<int64_t>(count) * elementSize > end_ - pos_) {
        addError("illegal size of array");
        return false;
    }
    return true;
}

void* ByteBuffer::allocArray(MemoryParam* param, int count, int elementSize) {
    const size_t bytes = static_cast<size_t>(count) * static_cast<size_t>(elementSize);
    // An empty array still gets a 4-byte block, so every successful array read returns its own
    // non-null address.
    void* block = UtMemory::malloc(param, bytes < 4 ? 4 : bytes, __FILE__, __LINE__);
    if (!block) {
        addError("out of memory for an array");
    }
    return block;
}

int32_t* ByteBuffer::readArrayInt(MemoryParam* param, int* count) {
    *count = 0;
    const int n = readNum();
    if (swapInPlace_) {
        UtDebug::errorAt(__FILE__, __LINE__, "Not implemented @ByteBuffer#readArrayInt() with changeEndian %s", ".");
        addError("array read with changeEndian");
        return nullptr;
    }
    // The size check against the remaining bytes comes before any allocation, so a bad count
    // allocates nothing.
    if (!arrayFits(n, 4)) {
        return nullptr;
    }
    auto* out = static_cast<int32_t*>(allocArray(param, n, 4));
    if (!out) {
        return nullptr;
    }
    std::memcpy(out, pos_, static_cast<size_t>(n) * 4);
    if (swapping()) {
        for (int i = 0; i < n; ++i) {
            out[i] = static_cast<int32_t>(bswap32(static_cast<uint32_t>(out[i])));
        }
    }
    pos_ += static_cast<size_t>(n) * 4;
    *count = n;
    return out;
}

uint16_t* ByteBuffer::readArrayIntAsUShort(MemoryParam* param, int* count) {
    *count = 0;
    const int n = readNum();
    if (swapInPlace_) {
        UtDebug::errorAt(__FILE__, __LINE__, "Not implemented @ByteBuffer#readArrayIntAsUShort() with changeEndian %s",
                         ".");
        addError("array read with changeEndian");
        return nullptr;
    }
    if (!arrayFits(n, 4)) {
        return nullptr;
    }
    auto* out = static_cast<uint16_t*>(allocArray(param, n, 2));
    if (!out) {
        return nullptr;
    }
    // The value is the low half of each 4-byte group: its last two bytes in file order.
    const bool fileBig = dataBigEndian_;
    for (int i = 0; i < n; ++i) {
        const uint8_t* g = pos_ + static_cast<size_t>(i) * 4;
        // Big-endian bytes 00 00 12 34 and little-endian bytes 34 12 00 00 both give 0x1234.
        out[i] = fileBig ? static_cast<uint16_t>((g[2] << 8) | g[3]) : static_cast<uint16_t>((g[1] << 8) | g[0]);
    }
    pos_ += static_cast<size_t>(n) * 4;
    *count = n;
    return out;
}

float* ByteBuffer::readArrayFloat(MemoryParam* param, int* count) {
    *count = 0;
    const int n = readNum();
    if (!arrayFits(n, 4)) {
        return nullptr;
    }
    auto* out = static_cast<float*>(allocArray(param, n, 4));
    if (!out) {
        return nullptr;
    }
    // One pass: swap (when needed) while copying, and note any NaN or infinity.
    auto* bits = reinterpret_cast<uint32_t*>(out);
    uint32_t oddValue = 0;
    if (swapping()) {
        for (int i = 0; i < n; ++i) {
            uint32_t v;
            std::memcpy(&v, pos_ + static_cast<size_t>(i) * 4, 4);
            v = bswap32(v);
            bits[i] = v;
            // The flag is built up with OR over all elements and is folded into nonFinite_ once,
            // after the loop.
            oddValue |= static_cast<uint32_t>((v & 0x7F800000u) == 0x7F800000u);
        }
    } else {
        std::memcpy(bits, pos_, static_cast<size_t>(n) * 4);
        for (int i = 0; i < n; ++i) {
            oddValue |= static_cast<uint32_t>((bits[i] & 0x7F800000u) == 0x7F800000u);
        }
    }
    nonFinite_ = nonFinite_ || oddValue != 0;
    pos_ += static_cast<size_t>(n) * 4;
    *count = n;
    return out;
}

double* ByteBuffer::readArrayDouble(MemoryParam* param, int* count) {
    *count = 0;
    const int n = readNum();
    if (!arrayFits(n, 8)) {
        return nullptr;
    }
    auto* out = static_cast<double*>(allocArray(param, n, 8));
    if (!out) {
        return nullptr;
    }
    for (int i = 0; i < n; ++i) {
        // arrayFits has already ensured room for all n doubles, so each take succeeds and swaps
        // its own 8 bytes.
        std::memcpy(&out[i], take(8), 8);
    }
    *count = n;
    return out;
}

LDVector<int>* ByteBuffer::readVectorInt(MemoryParam* param) {
    int n = readNum();
    if (!arrayFits(n, 4)) {
        // After a failed size check the error is already recorded, and an empty vector is still
        // returned.
        n = 0;
    }
    auto* v = LD_NEW(param) LDVector<int>(param, n, 0);
    // A capacity below n means the vector's storage could not be reserved.
    if (!v || v->capacity() < n) {
        addError("out of memory for a vector");
        return v;
    }
    for (int i = 0; i < n; ++i) {
        v->push_back(readInt());
    }
    return v;
}

LDVector<float>* ByteBuffer::readVectorFloat(MemoryParam* param) {
    int n = readNum();
    if (!arrayFits(n, 4)) {
        n = 0;
    }
    auto* v = LD_NEW(param) LDVector<float>(param, n, 0);
    if (!v || v->capacity() < n) {
        addError("out of memory for a vector");
        return v;
    }
    for (int i = 0; i < n; ++i) {
        // Each element goes through readFloat, so swapping applies and any non-finite value is
        // recorded.
        v->push_back(readFloat());
    }
    return v;
}

}  // namespace mesh2d
