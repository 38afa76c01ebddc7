# Writes a C++ source that holds every schema script of SCHEMA_DIR as a string
# constant. Run at build time: cmake -DSCHEMA_DIR=... -DOUTPUT=... -P EmbedSchema.cmake
file(GLOB scripts "${SCHEMA_DIR}/*.sql")
list(SORT scripts)
set(entries "")
foreach(script ${scripts})
  get_filename_component(name "${script}" NAME_WE)
  file(READ "${script}" text)
  string(FIND "${text}" ")orvexsql\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${script} holds the raw-string delimiter )orvexsql\"")
  endif()
  string(APPEND entries "    {\"${name}\", R\"orvexsql(${text})orvexsql\"},\n")
endforeach()
set(source "// Generated from erp/schema/*.sql by EmbedSchema.cmake: do not edit.
#include \"erp/EmbeddedSchema.h\"

namespace erp::detail {
namespace {

constexpr SchemaScript kScripts[] = {
${entries}};

}  // namespace

std::span<const SchemaScript> embeddedSchemaScripts() { return kScripts; }

}  // namespace erp::detail
")
# Rewrite only on change, so that an unchanged script does not rebuild the library.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL source)
  file(WRITE "${OUTPUT}" "${source}")
endif()
