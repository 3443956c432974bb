/*
 * Builds the subscript message in one place: the integer overloads join their indices with blanks
 * and pass the text on to the overload that throws. Indices 3 and 7 end the message with "3 7".
 */
#include "core/ElmkException.h"

#include <string>

void ThrowSubscript(std::string_view label, std::string_view subscripts) {
    std::string msg = "subscript out of bounds in\n";
    msg.append(label).append(": ").append(subscripts);
    throw ElmkException(msg);
}

void ThrowSubscript(std::string_view label, long long i) {
    ThrowSubscript(label, std::to_string(i));
}

void ThrowSubscript(std::string_view label, long long i, long long j) {
    ThrowSubscript(label, std::to_string(i) + " " + std::to_string(j));
}

void ThrowSubscript(std::string_view label, long long i, long long j, long long k) {
    ThrowSubscript(label, std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(k));
}
