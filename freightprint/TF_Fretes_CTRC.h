#pragma once
// The host's freight-bill list window as the library reaches it. The host
// and the library each link their own copy of the platform layers, so the
// window crosses as this header of pure virtual members (header only; the
// host implements it), as the database handle does.
#include "platform/textprint/PrintComponent.h"

#include <cstdint>
#include <string>
#include <vector>

namespace freightprint {

// A query of the host's window: its current row and its parameters. Reading
// a column that the query does not have raises an error naming it.
class HostQuery {
public:
    virtual ~HostQuery() = default;
    virtual void Close() = 0;
    virtual void Open() = 0;
    virtual void GotoBookmark(std::uint64_t bookmark) = 0;

    virtual void setParamText(const std::string& name, const std::string& value) = 0;
    virtual void setParamNumber(const std::string& name, double value) = 0;
    virtual void setParamNull(const std::string& name) = 0;
    // A date as days since 30/12/1899.
    virtual void setParamDate(const std::string& name, double days) = 0;

    virtual bool isNull(const std::string& column) = 0;
    // The column's text ("" when null).
    virtual std::string asString(const std::string& column) = 0;
    // The column as a number (0 when null).
    virtual double asFloat(const std::string& column) = 0;
    // A date column as days since 30/12/1899 (0 when null).
    virtual double asDateTime(const std::string& column) = 0;
};

class TF_Fretes_CTRC {
public:
    virtual ~TF_Fretes_CTRC() = default;

    // The freight bills; parameters "Empresa", "Pendentes", "Impressos",
    // "Cancelados", "Data_Inicial", "Data_Final".
    virtual HostQuery& Q_Fretes() = 0;
    // The bookmarks of the rows selected in the grid, in the grid's order.
    virtual std::vector<std::uint64_t> DBGrid1_SelectedRows() = 0;
    // One rural property: parameter "Propriedade"; columns "PROPRIEDADE",
    // "CIDADE", "UF", "CPF", "INSCRICAO".
    virtual HostQuery& Q_PropriedadeRural() = 0;
    // The window's dot-matrix print component.
    virtual textprint::PrintComponent& RDprint1() = 0;

    // The situation filter boxes "Pendentes", "Impressos", "Cancelados".
    virtual bool cbPendentes_Checked() = 0;
    virtual bool cbImpressos_Checked() = 0;
    virtual bool cbCancelados_Checked() = 0;
    // The company lookup's key value (CODIGO_EMPRESA) as a number.
    virtual double DBLookupComboBox1_KeyValue() = 0;
    // The period's dates, as days since 30/12/1899.
    virtual double AdrockDateTimeEdit1_Date() = 0;
    virtual double AdrockDateTimeEdit2_Date() = 0;
};

}  // namespace freightprint
