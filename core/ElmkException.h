#pragma once
#include <stdexcept>
#include <string>
#include <string_view>

// The program's exception: a message text and nothing else. Data, file, size and subscript
// errors are raised with it.
class ElmkException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises the subscript error "subscript out of bounds in\n<label>: <subscripts>".
[[noreturn]] void ThrowSubscript(std::string_view label, std::string_view subscripts);
[[noreturn]] void ThrowSubscript(std::string_view label, long long i);
[[noreturn]] void ThrowSubscript(std::string_view label, long long i, long long j);
[[noreturn]] void ThrowSubscript(std::string_view label, long long i, long long j, long long k);
