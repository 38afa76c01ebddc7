#pragma once
// Writes the sources of a checked description: <Unit>.h (enumerations,
// arrays, classes, the port type and its client), <Unit>Types.cpp (type
// descriptions, setters, destructors, writing and reading of members),
// <Unit>Port.cpp (operation table and client calls) and <Unit>Register.cpp
// (the registration routine, in the description's order).
#include "platform/soap/contractgen/Description.h"

#include <map>

namespace contractgen {

struct EmitOptions {
    QString cppNamespace;  // "tmscontracts" or "a::b"
    QString folder;  // the description's folder in the sources, for includes
    QString source;  // the description's file name, for the banner
};

// File name -> content.
std::map<QString, QByteArray> emitSources(const Description& description, const EmitOptions& options);

}  // namespace contractgen
