# Writes a C++ source that holds the schema scripts SCHEMA_DIR/<name>.sql of the
# comma-separated SCHEMAS as string constants, in name order. Run at build time:
# cmake -DSCHEMA_DIR=... -DSCHEMAS=A,B -DOUTPUT=... -P EmbedSchema.cmake
string(REPLACE "," ";" names "${SCHEMAS}")
list(SORT names)
set(entries "")
foreach(name ${names})
  set(script "${SCHEMA_DIR}/${name}.sql")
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
file(WRITE "${OUTPUT}.new" "${source}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
