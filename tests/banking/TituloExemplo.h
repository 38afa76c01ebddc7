/*
 * Fills a caller's slip with fixed account, assignor and document data, so that tables of expected
 * results per bank differ only by the bank code passed in.
 */
#pragma once
// A slip with every field the bank rules read filled, for the bank tables.
#include "banking/qzTitulo.h"

namespace banking::teste {

// Writes into the caller's slip; fields not assigned here keep the value they had.
inline void PreencherTituloExemplo(TqzTitulo& t, const QString& codigoBanco) {
    TqzContaBancaria& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(codigoBanco);
    conta.CodigoAgencia = QStringLiteral("1234");
    conta.DigitoAgencia = QStringLiteral("5");
    conta.PostoAgencia = QStringLiteral("07");
    conta.NumeroConta = QStringLiteral("67890");
    conta.DigitoConta = QStringLiteral("1");
    conta.TipoConta = QStringLiteral("01");
    conta.TipoContrato = QStringLiteral("12");
    conta.NumeroContrato = QStringLiteral("3456789");
    conta.DigitoContrato = QStringLiteral("0");
    // The blanks around 77 are deliberate input: a rule that trims this field and one that does
    // not give different texts.
    conta.UsoBanco = QStringLiteral(" 77 ");
    t.Cedente.CodigoCedente = QStringLiteral("4455667");
    t.Cedente.DigitoCodigoCedente = QStringLiteral("8");
    t.Cedente.CodigoConvenio = QStringLiteral("7654321");
    t.Cedente.CodigoEmpresaBanco = QStringLiteral("11223344");
    t.NossoNumero = QStringLiteral("12345678");
    t.Carteira = QStringLiteral("109");
    t.Parcela = QStringLiteral("1");
    t.DataJuliana = QStringLiteral("1234");
    t.DataVencimento = TDateTime::FromDate(2010, 5, 20);
    // 12345 centavos, that is 123.45.
    t.ValorDocumento = Currency::FromCentavos(12345);
}

}  // namespace banking::teste
