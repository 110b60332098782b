#pragma once
// A byte string of fixed capacity that silently cuts every store to N bytes.
// The tools keep their texts in such strings (identifiers, labels, operands,
// source lines) and rely on the cuts: a text that is too long keeps its
// first N bytes.  Bytes are stored as they are (Shift-JIS passes through).

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
class ShortString {
    static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 bytes");

public:
    static constexpr std::size_t Capacity = N;

    constexpr ShortString() = default;
    ShortString(std::string_view text) { assign(text); }
    ShortString(const char* text) { assign(std::string_view(text)); }
    ShortString(const std::string& text) { assign(std::string_view(text)); }
    template <std::size_t M>
    ShortString(const ShortString<M>& other) { assign(other.view()); }

    ShortString& operator=(std::string_view text) { assign(text); return *this; }
    ShortString& operator=(const char* text) { assign(std::string_view(text)); return *this; }
    ShortString& operator=(const std::string& text) { assign(std::string_view(text)); return *this; }
    template <std::size_t M>
    ShortString& operator=(const ShortString<M>& other) { assign(other.view()); return *this; }

    void assign(std::string_view text)
    {
        length_ = static_cast<std::uint8_t>(std::min(text.size(), N));
        std::copy_n(text.data(), length_, bytes_.begin());
    }

    // Appends as much of the text as still fits.
    ShortString& operator+=(std::string_view text)
    {
        const std::size_t room = N - length_;
        const std::size_t taken = std::min(room, text.size());
        std::copy_n(text.data(), taken, bytes_.begin() + length_);
        length_ = static_cast<std::uint8_t>(length_ + taken);
        return *this;
    }
    ShortString& operator+=(char c) { return *this += std::string_view(&c, 1); }

    std::string_view view() const { return std::string_view(bytes_.data(), length_); }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }

    std::size_t size() const { return length_; }
    std::size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    void clear() { length_ = 0; }

    // Bytes by position from 0; positions beyond the length read as NUL.
    char operator[](std::size_t i) const { return i < length_ ? bytes_[i] : '\0'; }
    char& at(std::size_t i) { return bytes_[i]; }

    // Keeps the first n bytes.
    void truncate(std::size_t n) { length_ = static_cast<std::uint8_t>(std::min<std::size_t>(n, length_)); }
    // Removes the first n bytes.
    void erase_front(std::size_t n)
    {
        n = std::min<std::size_t>(n, length_);
        std::copy(bytes_.begin() + n, bytes_.begin() + length_, bytes_.begin());
        length_ = static_cast<std::uint8_t>(length_ - n);
    }

    // The byte count goes to memcmp as the literal's own length, so that
    // comparing with a literal compiles to a few word compares.
    friend bool operator==(const ShortString& a, std::string_view b)
    {
        return a.length_ == b.size() && std::memcmp(a.bytes_.data(), b.data(), b.size()) == 0;
    }
    friend bool operator==(const ShortString& a, const char* b)
    {
        const std::size_t n = std::char_traits<char>::length(b);
        return a.length_ == n && std::memcmp(a.bytes_.data(), b, n) == 0;
    }
    template <std::size_t M>
    friend bool operator==(const ShortString& a, const ShortString<M>& b) { return a.view() == b.view(); }

private:
    std::array<char, N> bytes_{};
    std::uint8_t length_ = 0;
};

template <std::size_t N>
std::string operator+(const ShortString<N>& a, std::string_view b) { return a.str().append(b); }
template <std::size_t N>
std::string operator+(std::string_view a, const ShortString<N>& b) { return std::string(a).append(b.view()); }
