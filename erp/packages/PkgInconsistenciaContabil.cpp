// ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL: inconsistencies found by the online
// accounting posting. They are kept in the session while the posting fails
// (its transaction is rolled back), written to
// ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO when the error is shown, and reset
// afterwards.
#include "erp/packages/PackageRegistration.h"
#include "erp/packages/RoutineArgs.h"

#include <array>
#include <string>

namespace erp::packages {
namespace {

constexpr std::array<const char*, 6> kColumns{"CODIGO_EMPRESA", "DATA",      "CHAVE",
                                              "ESPECIE",        "DOCUMENTO", "DESCRICAO_ERRO"};

const std::string kPrefix = "PKG_INCONSISTENCIA_CONTABIL.";
const std::string kCount = kPrefix + "QTDE";

std::string entryKey(std::int64_t entry, const char* column) { return kPrefix + std::to_string(entry) + "." + column; }

std::int64_t pendingCount(const oracle::RoutineCall& call) {
    db::Value count = stateValue(call, kCount);
    return db::isNull(count) ? 0 : std::get<std::int64_t>(count);
}

void clearPending(oracle::RoutineCall& call) {
    const std::int64_t count = pendingCount(call);
    for (std::int64_t entry = 0; entry < count; ++entry)
        for (const char* column : kColumns) call.state.erase(entryKey(entry, column));
    call.state.erase(kCount);
}

const std::string& insertSql() {
    static const std::string sql = [] {
        std::string columns, values;
        for (const char* column : kColumns) {
            columns += std::string(columns.empty() ? "" : ", ") + column;
            values += std::string(values.empty() ? ":" : ", :") + column;
        }
        return "INSERT INTO ORVEX_FIS.INCONSISTENCIA_CONTABILIZACAO (" + columns + ") VALUES (" + values + ")";
    }();
    return sql;
}

// REGISTRA_INCONSISTENCIA(codigo_empresa, data, chave, especie, documento,
// descricao_erro): keeps one inconsistency of the posting under way.
db::Value registra(oracle::RoutineCall& call) {
    expectArgCount(call, kColumns.size(), "REGISTRA_INCONSISTENCIA");
    const std::int64_t entry = pendingCount(call);
    for (std::size_t i = 0; i < kColumns.size(); ++i) call.state[entryKey(entry, kColumns[i])] = call.args[i];
    call.state[kCount] = entry + 1;
    return {};
}

// GRAVA_INCONSISTENCIA: writes the kept inconsistencies (in the caller's
// transaction) and forgets them, so that a second call writes nothing twice.
db::Value grava(oracle::RoutineCall& call) {
    expectArgCount(call, 0, "GRAVA_INCONSISTENCIA");
    const std::int64_t count = pendingCount(call);
    for (std::int64_t entry = 0; entry < count; ++entry) {
        std::vector<db::BoundParam> params;
        for (const char* column : kColumns) params.push_back({column, stateValue(call, entryKey(entry, column))});
        call.session.execute(insertSql(), params);
    }
    clearPending(call);
    return {};
}

// ZERA_INCONSISTENCIA: forgets the kept inconsistencies.
db::Value zera(oracle::RoutineCall& call) {
    expectArgCount(call, 0, "ZERA_INCONSISTENCIA");
    clearPending(call);
    return {};
}

}  // namespace

void registerPkgInconsistenciaContabil() {
    oracle::registerRoutine("ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.REGISTRA_INCONSISTENCIA", registra);
    oracle::registerRoutine("ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", grava);
    oracle::registerRoutine("ORVEX_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA", zera);
}

}  // namespace erp::packages
