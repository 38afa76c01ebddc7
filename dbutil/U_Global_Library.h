#pragma once
// Shared routines of the library. The database routines run on the database
// "Data_Base": each makes its own query, runs it and frees it; none keeps
// state. Database errors reach the caller unless a routine says otherwise.
#include "platform/db/Value.h"

#include <QVariant>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QImage;

namespace db {
class Dataset;
class Params;
class Query;
}  // namespace db

namespace forms {
class Control;
}

// ---- Session, company and server

// The current database user (USER).
std::string RetornaUsuario();

// The current user's numeric id (UID).
std::int64_t RetornaCodigoUsuario();

// The database server's date and time.
db::DateTime RetornaDataServidor();

// The session's company (ORVEX.PKG_ORVEX.Get_Empresa), an integer value.
db::Value RetornaEmpresaAtual();

// "<Todas>" for a code of 0 or less, without reading; otherwise the company's
// RAZAO_SOCIAL in upper case, empty when there is no such company.
std::string RetornaNomeEmpresa(double codigoEmpresa);

// The current company's LOGOTIPO as a new picture, or none when there is no
// row, the picture is null or unreadable, or anything fails.
std::unique_ptr<QImage> RetornaLogotipoEmpresa();

// The company's RAMO_ATIVIDADE, empty when there is no such company.
std::string RetornaRamoAtividade(double codigoEmpresa);

// The host's connection parameters left as "*BDE*" rows of the session table,
// as "NAME=value" lines in row order; the rows are consumed.
std::string LeParametrosSessaoBDE();

// ---- Generic look-ups, configuration and sequences
//
// The table, field, key-column, column and sequence names these routines put
// into SQL must be plain identifiers (letters, digits, '_', '$', '#' and
// dots; a field list of RetornaCampos may separate them by commas); any other
// name is refused with an error naming it, before the database is touched.
// Key values are always bound. The extra condition is SQL text written by the
// calling code and is used as it is: never build it from what a user typed.

// `campo` of the row of `tabela` whose `colunaChave` equals the key value
// (bound as text), with "AND (" + condicao + ")" when a condition is given;
// Null when there is no row.
db::Value RetornaCampo(const std::string& tabela, const std::string& campo, const std::string& colunaChave,
                       const std::string& condicao, const db::Value& valorChave);

// The same look-up for a list of fields, the key bound with its own type.
// None when there is no row; otherwise one input/output parameter per column,
// in column order, named and typed as the column and holding its value as
// text (empty text for Null).
std::unique_ptr<db::Params> RetornaCampos(const std::string& tabela, const std::string& campos,
                                          const std::string& colunaChave, const std::string& condicao,
                                          const db::Value& valorChave);

// The column of ORVEX.CONFIG_ORVEX's first row; Null when the table is empty.
db::Value RetornaConfiguracao(const std::string& coluna);

// The next value of the sequence; any failure is reported as
// "Sequence <name> não existe!".
double RetornaProximoValorSequencia(const std::string& sequencia);

// ---- The key list table ORVEX.CLAUSULA_IN

// Empties the list of that key.
void LimpaClausulaIn(int chave);

// Adds a value to the list of that key: short, int, float, double and byte
// values go to NUMERO, dates to DATA, texts (QString or 8-bit QByteArray) to
// CARACTER. Any other kind (bool, 64-bit and other integer widths, null or
// empty) raises "Tipo de dado inválido!" before the database is touched.
void InsereClausulaIn(int chave, const QVariant& valor);

// ---- Query text and record state

// Whether the current record holds a change: a modified BLOB or memo field;
// in edit, a data field whose text differs from its old value; in insert, a
// data field that is not null. False for none, a closed dataset or no record.
bool RegistroAlterado(const db::Dataset* query);

// Replaces the searched text line by line in the query's SQL (SubstituiTexto);
// text spanning two lines is not found.
void SubstituiTextoSQL(db::Query& query, const std::string& procurado, const std::string& substituto);

// Switches named blocks of the query's SQL on or off. An active block lies
// between "/*NAME(I)*/" and "/*NAME(F)*/"; an inactive one between "/*NAME(R)"
// and "NAME(R)*/", one comment, with every ':' doubled so that its parameters
// are not seen. Switching a block to the state it has changes nothing.
void AtivaBlocosSQL(db::Query& query, const std::vector<std::string>& blocos, bool ativar);

// ---- Business checks

// Whether an order category may be used: 0 always; otherwise it must exist
// ("Categoria não cadastrada!") and be active ("Atenção! Esta categoria está
// desativada!"), each refusal shown in a message box before false.
bool CategoriaPedidoAtiva(double categoria);

// `ativa` of the entity: 1 active, 0 inactive or no such entity.
int EntidadeAtiva(double idEntidade);

// The problems that forbid using the weighing for the load, each message
// followed by CR LF except the category one; empty when there are none.
// Weighings made from three days before today to the end of today count.
std::string ValidaPesagem(double idPesagem, double sequencialRomaneio);

// ---- Saved check-box states per user and form (ORVEX.PREFERENCIA_USUARIO)

// Saves the state of every check box inside the container, at any depth, as
// INI text (section = check box name, key "Checked", "True" or "False").
void GravaPreferenciaUsuario(const std::string& form, forms::Control& grupo);

// Restores them; a check box without a saved Boolean keeps its state, and so
// does every check box of a user with nothing saved for the form.
void CarregaPreferenciaUsuario(const std::string& form, forms::Control& grupo);

// ---- General routines

// Every occurrence of the searched text replaced, case-sensitive, left to
// right; inserted text is not searched again; an empty searched text changes
// nothing.
std::string SubstituiTexto(const std::string& texto, const std::string& procurado, const std::string& substituto);

// `seVerdadeiro` when the condition converts to true, else `seFalso`.
db::Value EscolheValor(const db::Value& condicao, const db::Value& seVerdadeiro, const db::Value& seFalso);

// An amount (exact to four places) rounded to a whole number: truncated toward
// zero, plus one when the fraction is half or more; negative amounts are only
// truncated (-2.5 gives -2).
std::int64_t ArredondaValor(double valor);

// The system's temporary folder, with a trailing separator.
std::string RetornaDiretorioTemporario();

// ---- Controls

// Enables or disables the controls of a container tree: children with
// children are walked first; edits and data-aware edits become read-only,
// other edit controls, buttons, speed buttons, radio groups, check boxes,
// lookup combo boxes and the grid views are enabled or disabled.
void HabilitaControles(forms::Control& container, bool habilita);

// Makes the editing controls of a container tree editable (modo 1) or
// read-only; only containers of more than one child are walked.
void Ativa_Desativa_Campos(forms::Control& container, int modo);

// Makes one editing control editable (non-zero) or read-only: white or the
// menu colour, tab stop or not (memos keep theirs when read-only). Acts only
// on controls of exactly the edit, memo, date and lookup kinds.
void Ativa_Desativa_Campo(forms::Control& controle, int editavel);

// ---- Grid export
namespace grid {
class TableView;
}

// Asks for the file of a grid export (XLSX or XLS) and, when it exists,
// whether to replace it; empty text when cancelled or not to be replaced.
std::string SelecionaArquivoExportacao();
// Exports every record of the grid to the file the user chooses, as XLS or
// XLSX by its extension ("Extensão de arquivo não suportada!" for any other).
void ExportaGridExcel(const grid::TableView& grid);
