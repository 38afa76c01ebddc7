#pragma once
#include <stdexcept>

namespace db {

// Misuse of the data-access layer (post while browsing, an unknown field,
// editing a closed dataset, a database name nobody has); the message names
// the dataset or object concerned.
class DatasetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace db
