#pragma once
// The exception kinds the client throws. Each carries the message its callers and
// logs expect; callers catch by kind.

#include <stdexcept>
#include <string>

namespace Engine {

class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// A registry or table lookup of a key that is not there.
class KeyNotFoundException : public Exception {
public:
    KeyNotFoundException() : Exception("The given key was not present in the dictionary.") {}
    explicit KeyNotFoundException(const std::string& message) : Exception(message) {}
};

class ArgumentException : public Exception {
public:
    explicit ArgumentException(const std::string& message) : Exception(message) {}
};

// Adding a key that a registry or table already holds.
class DuplicateKeyException : public ArgumentException {
public:
    DuplicateKeyException() : ArgumentException("An item with the same key has already been added.") {}
    explicit DuplicateKeyException(const std::string& message) : ArgumentException(message) {}
};

class ArgumentNullException : public ArgumentException {
public:
    explicit ArgumentNullException(const std::string& paramName)
        : ArgumentException("Value cannot be null. Parameter name: " + paramName) {}
};

class ArgumentOutOfRangeException : public ArgumentException {
public:
    explicit ArgumentOutOfRangeException(const std::string& message) : ArgumentException(message) {}
};

// A value that is not of the type the caller asked for.
class InvalidCastException : public Exception {
public:
    InvalidCastException() : Exception("Specified cast is not valid.") {}
    explicit InvalidCastException(const std::string& message) : Exception(message) {}
};

// An operation that the object's current state does not allow.
class InvalidOperationException : public Exception {
public:
    explicit InvalidOperationException(const std::string& message) : Exception(message) {}
};

// Use of a missing object: a null handle dereferenced, a destroyed object touched.
class NullReferenceException : public Exception {
public:
    explicit NullReferenceException(const std::string& message) : Exception(message) {}
};

// Text that does not have the expected form.
class FormatException : public Exception {
public:
    explicit FormatException(const std::string& message) : Exception(message) {}
};

// An arithmetic result or conversion outside the target's range.
class OverflowException : public Exception {
public:
    explicit OverflowException(const std::string& message) : Exception(message) {}
};

class NotSupportedException : public Exception {
public:
    explicit NotSupportedException(const std::string& message) : Exception(message) {}
};

// A member that a kind of object does not offer at all (asked of the wrong kind of row
// or unit), as opposed to one that the current state refuses.
class NotImplementedException : public Exception {
public:
    NotImplementedException() : Exception("The method or operation is not implemented.") {}
    explicit NotImplementedException(const std::string& message) : Exception(message) {}
};

} // namespace Engine
