/*
 * Builds a CNAB 240 remittance for bank 104 as a list of 240-character records.
 * GerarRemessaCNAB240 checks the dates and the bank, then writes the file header, one batch
 * header, a P and a Q segment for each slip, and the two trailers. Both headers take the assignor
 * and account from the first slip, while each P segment prints the account of its own slip. Record
 * numbers and trailer totals come from the loop index and the list size, so the order in which
 * lines are appended matters.
 */
#include "banking/cnab/LayoutsCnab.h"

#include "banking/cnab/CamposRemessa.h"
#include "banking/qzBancoBase.h"
#include "banking/qzCobranca.h"
#include "banking/qzErros.h"
#include "banking/qzModulos.h"
#include "banking/qzRegrasBanco.h"

namespace banking::cnab {

namespace {

constexpr int kTamanho = 240;

// Assignor and payer use the same codes for a person and a company but differ in the fallback, "3"
// here and "9" in InscricaoSacado, so the two functions cannot be merged.
QString InscricaoCedente(TTipoInscricao ATipo) {
    switch (ATipo) {
    case tiPessoaFisica: return QStringLiteral("1");
    case tiPessoaJuridica: return QStringLiteral("2");
    default: return QStringLiteral("3");
    }
}

QString InscricaoSacado(TTipoInscricao ATipo) {
    switch (ATipo) {
    case tiPessoaFisica: return QStringLiteral("1");
    case tiPessoaJuridica: return QStringLiteral("2");
    default: return QStringLiteral("9");
    }
}

// The slip's agency, its digit, account, its digit and the agency/account check digit
// (20 positions). Agency and account must be digits: the check digit is computed over them.
QString ContaCorrente(const TqzTitulo& ATitulo) {
    const TqzCamposTitulo campos(ATitulo);
    const TqzContaBancaria& conta = campos.Conta();
    const QString agencia = campos.Agencia(5);
    const QString numero = campos.NumeroConta(12);
    // The check digit is computed over the 17 digits of agency and account, leaving out their own
    // digits. The widths add up to 5 + 1 + 12 + 1 + 1 = 20, and the layouts count on that: the
    // field starts at 53 in the file header and the next one at 73.
    return agencia + N(conta.DigitoAgencia, 1) + numero + N(conta.DigitoConta, 1) + Modulo11(agencia + numero, 9);
}

// Movement code, written alike in the P and Q segments of a slip. A movement without a code stops
// the whole remittance, since sending a substitute would ask the bank for a different operation.
QString CodigoMovimento(const TqzTitulo& ATitulo) {
    switch (ATitulo.TipoOcorrencia) {
    case toRemessaRegistrar: return QStringLiteral("01");
    case toRemessaBaixar: return QStringLiteral("02");
    case toRemessaConcederAbatimento: return QStringLiteral("04");
    case toRemessaCancelarAbatimento: return QStringLiteral("05");
    case toRemessaAlterarVencimento: return QStringLiteral("06");
    case toRemessaConcederDesconto: return QStringLiteral("07");
    case toRemessaCancelarDesconto: return QStringLiteral("08");
    case toRemessaProtestar: return QStringLiteral("09");
    case toRemessaCancelarInstrucaoProtesto: return QStringLiteral("10");
    // Both movements share code 31, so the record does not tell by this code which of the two was
    // asked for.
    case toRemessaDispensarJuros:
    case toRemessaAlterarNomeEnderecoSacado: return QStringLiteral("31");
    default: OcorrenciaInvalida(ATitulo);
    }
}

QString CodigoEmissao(const TqzTitulo& ATitulo) {
    switch (ATitulo.EmissaoBoleto) {
    case ebBancoEmite: return QStringLiteral("11");
    case ebClienteEmite: return QStringLiteral("22");
    case ebBancoReemite: return QStringLiteral("41");
    case ebBancoNaoReemite: return QStringLiteral("52");
    }
    // Reached when EmissaoBoleto holds a value none of the cases lists; an emission mode added
    // later must get its own case or its slips are refused here.
    throw EqzCobranca(QStringLiteral("Identificação inválida de emissão de boleto em remessa - ") +
                      IdentificacaoRemessa(ATitulo));
}

// Unlike the movement code, a document kind without a case is not refused but goes out as "99". A
// kind added to the enumeration therefore passes silently until it is given a code.
QString CodigoEspecie(TEspecieDocumento AEspecie) {
    switch (AEspecie) {
    case edCheque: return QStringLiteral("01");
    case edDuplicataMercantil: return QStringLiteral("02");
    case edDuplicataMercantialIndicacao: return QStringLiteral("03");
    case edDuplicataServico: return QStringLiteral("04");
    case edDuplicataServicoIndicacao: return QStringLiteral("05");
    case edDuplicataRural: return QStringLiteral("06");
    case edLetraCambio: return QStringLiteral("07");
    case edNotaCreditoComercial: return QStringLiteral("08");
    case edNotaCreditoExportacao: return QStringLiteral("09");
    case edNotaCreditoIndustrial: return QStringLiteral("10");
    case edNotaCreditoRural: return QStringLiteral("11");
    case edNotaPromissoria: return QStringLiteral("12");
    case edNotaPromissoriaRural: return QStringLiteral("13");
    case edTriplicataMercantil: return QStringLiteral("14");
    case edTriplicataServico: return QStringLiteral("15");
    case edNotaSeguro: return QStringLiteral("16");
    case edRecibo: return QStringLiteral("17");
    case edFatura: return QStringLiteral("18");
    case edNotaDebito: return QStringLiteral("19");
    case edApoliceSeguro: return QStringLiteral("20");
    case edMensalidadeEscolar: return QStringLiteral("21");
    case edParcelaConsorcio: return QStringLiteral("22");
    default: return QStringLiteral("99");
    }
}

void ConferirBanco(const TqzBancoBase& ABanco, const TqzTitulo& ATitulo) {
    // The slip's bank code is brought to three digits before the comparison, so 1 would compare as
    // "001".
    if (N(ATitulo.Cedente.ContaBancaria.Banco.Codigo(), 3) != ABanco.Codigo())
        throw EqzCobranca(QStringLiteral("O título (Nosso Número: %1) não pertence ao banco %2 (%3)")
                              .arg(ATitulo.NossoNumero, ABanco.Codigo(), ABanco.GetNomeBanco()));
}

// First record of the file, with batch number "0000" and record type "0" at position 8. The
// assignor comes from ATitulo, which the caller passes as the first slip. LerRetornoCNAB240 reads
// the assignor and account back from the same starting positions.
QString CabecalhoArquivo(const TqzCobranca& ACobranca, const TqzTitulo& ATitulo) {
    const TqzCedente& cedente = ATitulo.Cedente;
    // Only a test movement puts the words "REMESSA-TESTE" at position 192.
    const bool teste = ACobranca.TipoMovimento == tmRemessaTeste;
    return RegistroRemessa(kTamanho)
        .Campo(1, QStringLiteral("104"))
        .Campo(4, QStringLiteral("0000"))
        .Campo(8, QStringLiteral("0"))
        .Campo(9, Brancos(9))
        .Campo(18, InscricaoCedente(cedente.TipoInscricao))
        .Campo(19, N(cedente.NumeroCPFCGC, 14))
        .Campo(33, N(cedente.CodigoCedente, 16))
        .Campo(49, Brancos(4))
        .Campo(53, ContaCorrente(ATitulo))
        .Campo(73, X(cedente.Nome, 30))
        .Campo(103, X(QStringLiteral("CAIXA ECONOMICA FEDERAL"), 30))
        .Campo(133, Brancos(10))
        .Campo(143, QStringLiteral("1"))
        .Campo(144, D8(ACobranca.DataArquivo))
        .Campo(152, T6(ACobranca.DataArquivo))
        .Campo(158, N(ACobranca.NumeroArquivo, 6))
        .Campo(164, QStringLiteral("030"))
        .Campo(167, Zeros(5))
        .Campo(172, Brancos(20))
        .Campo(192, X(teste ? QStringLiteral("REMESSA-TESTE") : QString(), 20))
        .Campo(212, Brancos(29))
        .Texto();
}

// Close to the file header but not interchangeable with it: the taxpayer number takes 15 positions
// here instead of 14, so the assignor code, the account and the name each start one position
// later, at 34, 54 and 74.
QString CabecalhoLote(const TqzCobranca& ACobranca, const TqzTitulo& ATitulo) {
    const TqzCedente& cedente = ATitulo.Cedente;
    return RegistroRemessa(kTamanho)
        .Campo(1, QStringLiteral("104"))
        .Campo(4, QStringLiteral("0001"))
        .Campo(8, QStringLiteral("1"))
        .Campo(9, QStringLiteral("R"))
        .Campo(10, QStringLiteral("01"))
        .Campo(12, QStringLiteral("00"))
        .Campo(14, QStringLiteral("020"))
        .Campo(17, Brancos(1))
        .Campo(18, InscricaoCedente(cedente.TipoInscricao))
        .Campo(19, N(cedente.NumeroCPFCGC, 15))
        .Campo(34, N(cedente.CodigoCedente, 16))
        .Campo(50, Brancos(4))
        .Campo(54, ContaCorrente(ATitulo))
        .Campo(74, X(cedente.Nome, 30))
        .Campo(104, Brancos(40))
        .Campo(144, Brancos(40))
        .Campo(184, N(ACobranca.NumeroArquivo, 8))
        .Campo(192, D8(ACobranca.DataArquivo))
        .Campo(200, Brancos(8))
        .Campo(208, Brancos(33))
        .Texto();
}

// Whole days from the due date to a later date, or -1 when the date is not later.
long long DiasAposVencimento(const TqzTitulo& ATitulo, TDateTime AData) {
    // The result doubles as a flag, with a negative value meaning that no term applies. A due date
    // of day 45000 and a date of day 45005 give 5. The due date itself gives -1, whereas a moment
    // less than a day later is truncated to 0 and still counts as a term.
    return AData > ATitulo.DataVencimento ? static_cast<long long>(AData.Dias - ATitulo.DataVencimento.Dias) : -1;
}

// First detail record of a slip: account, numbers, dates, amounts and the protest and write-off
// terms. It relies on ConferirDatasRemessa having run, because the due date and document date are
// printed with D8, which does not check whether they are set.
QString SegmentoP(const TqzTitulo& t, int ARegistro) {
    // Interest and discount are written as a group of code, date and amount. When the amount is
    // not above zero the code says there is none, "4" for interest and "0" for discount, and the
    // date and amount are zeros whatever the slip holds. IOF and rebate have no such switch and
    // always go through Valor, which refuses a negative amount.
    const bool juros = t.ValorMoraJuros > Currency();
    const bool desconto = t.ValorDesconto > Currency();
    // The terms are sent as days after the due date, not as dates. The protest field has two
    // digits and the write-off field three, so terms over 99 and 999 days are refused by Prazo.
    // Without a term the codes are "3" and "2" with zero days.
    const long long diasProtesto = DiasAposVencimento(t, t.DataProtesto);
    const long long diasBaixa = DiasAposVencimento(t, t.DataBaixa);
    return RegistroRemessa(kTamanho)
        .Campo(1, QStringLiteral("104"))
        .Campo(4, QStringLiteral("0001"))
        .Campo(8, QStringLiteral("3"))
        .Campo(9, N(ARegistro, 5))
        .Campo(14, QStringLiteral("P"))
        .Campo(15, Brancos(1))
        .Campo(16, CodigoMovimento(t))
        .Campo(18, ContaCorrente(t))
        .Campo(38, Brancos(9))
        .Campo(47, N(t.NossoNumero, 11))
        .Campo(58, QStringLiteral("111"))
        .Campo(61, CodigoEmissao(t))
        .Campo(63, N(t.SeuNumero, 11))
        .Campo(74, Brancos(4))
        .Campo(78, D8(t.DataVencimento))
        .Campo(86, Valor(t.ValorDocumento, 15, t, "ValorDocumento"))
        .Campo(101, Zeros(5))
        .Campo(106, Brancos(1))
        .Campo(107, CodigoEspecie(t.EspecieDocumento))
        .Campo(109, t.AceiteDocumento == adSim ? QStringLiteral("A") : QStringLiteral("N"))
        .Campo(110, D8(t.DataDocumento))
        .Campo(118, juros ? QStringLiteral("1") : QStringLiteral("4"))
        .Campo(119, juros ? D8OuZeros(t.DataMoraJuros) : Zeros(8))
        .Campo(127, juros ? Valor(t.ValorMoraJuros, 15, t, "ValorMoraJuros") : Zeros(15))
        .Campo(142, desconto ? QStringLiteral("1") : QStringLiteral("0"))
        .Campo(143, desconto ? D8OuZeros(t.DataDesconto) : Zeros(8))
        .Campo(151, desconto ? Valor(t.ValorDesconto, 15, t, "ValorDesconto") : Zeros(15))
        .Campo(166, Valor(t.ValorIOF, 15, t, "ValorIOF"))
        .Campo(181, Valor(t.ValorAbatimento, 15, t, "ValorAbatimento"))
        .Campo(196, X(t.SeuNumero, 25))
        .Campo(221, diasProtesto >= 0 ? QStringLiteral("1") : QStringLiteral("3"))
        .Campo(222, diasProtesto >= 0 ? Prazo(diasProtesto, 2, t, "DataProtesto") : QStringLiteral("00"))
        .Campo(224, diasBaixa >= 0 ? QStringLiteral("1") : QStringLiteral("2"))
        .Campo(225, diasBaixa >= 0 ? Prazo(diasBaixa, 3, t, "DataBaixa") : QStringLiteral("000"))
        .Campo(228, QStringLiteral("09"))
        .Campo(230, Brancos(11))
        .Texto();
}

// Second detail record of a slip, with the payer's identity and address. It repeats the movement
// code of the P segment and carries the next record number, so the two must be written one right
// after the other.
QString SegmentoQ(const TqzTitulo& t, int ARegistro) {
    const TqzPessoa& sacado = t.Sacado;
    // Name and joined address are cut to 40 characters, district and city to 15. A long street can
    // thus push the number and complement out of the record.
    return RegistroRemessa(kTamanho)
        .Campo(1, QStringLiteral("104"))
        .Campo(4, QStringLiteral("0001"))
        .Campo(8, QStringLiteral("3"))
        .Campo(9, N(ARegistro, 5))
        .Campo(14, QStringLiteral("Q"))
        .Campo(15, Brancos(1))
        .Campo(16, CodigoMovimento(t))
        .Campo(18, InscricaoSacado(sacado.TipoInscricao))
        .Campo(19, N(sacado.NumeroCPFCGC, 15))
        .Campo(34, X(sacado.Nome, 40))
        .Campo(74, X(EnderecoSacado(sacado), 40))
        .Campo(114, X(sacado.Endereco.Bairro, 15))
        .Campo(129, CepSacado(sacado))
        .Campo(137, X(sacado.Endereco.Cidade, 15))
        .Campo(152, C(sacado.Endereco.Estado, 2))
        .Campo(154, QStringLiteral("0"))
        .Campo(155, Zeros(15))
        .Campo(170, Brancos(71))
        .Texto();
}

// ARegistros counts the batch's own records: its header, the details and this trailer, but not the
// file header.
QString TrailerLote(int ARegistros) {
    return RegistroRemessa(kTamanho)
        .Campo(1, QStringLiteral("104"))
        .Campo(4, QStringLiteral("0001"))
        .Campo(8, QStringLiteral("5"))
        .Campo(9, Brancos(9))
        .Campo(18, N(ARegistros, 6))
        .Campo(24, Zeros(6))
        .Campo(30, Zeros(17))
        .Campo(47, Brancos(23))
        .Campo(70, Zeros(6))
        .Campo(76, Zeros(17))
        .Campo(93, Brancos(148))
        .Texto();
}

// ARegistros counts all lines of the file, this one included. The "000001" at position 18 is fixed
// because the file holds a single batch.
QString TrailerArquivo(int ARegistros) {
    return RegistroRemessa(kTamanho)
        .Campo(1, QStringLiteral("104"))
        .Campo(4, QStringLiteral("9999"))
        .Campo(8, QStringLiteral("9"))
        .Campo(9, Brancos(9))
        .Campo(18, QStringLiteral("000001"))
        .Campo(24, N(ARegistros, 6))
        .Campo(30, Brancos(211))
        .Texto();
}

}  // namespace

bool GerarRemessaCNAB240(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Remessa) {
    // The list is filled as the slips are formatted, so after an exception it may hold part of a
    // file; its content counts only when the function returns.
    Remessa.clear();
    const TqzTituloList& titulos = ACobranca.Titulos();
    if (titulos.Empty()) throw EqzCobranca(QStringLiteral("Não há títulos para gerar remessa"));
    // Must come before the headers, which print DataArquivo; this call fills it in when it is
    // unset.
    ConferirDatasRemessa(ACobranca);
    // The first slip is checked ahead of the loop because its assignor and account go into both
    // headers.
    ConferirBanco(ABanco, titulos[0]);
    Remessa.append(CabecalhoArquivo(ACobranca, titulos[0]));
    Remessa.append(CabecalhoLote(ACobranca, titulos[0]));
    for (int i = 0; i < titulos.Count(); ++i) {
        ConferirBanco(ABanco, titulos[i]);
        // Segments are numbered through the batch from 1: the first slip gets 1 and 2, the second
        // 3 and 4.
        Remessa.append(SegmentoP(titulos[i], 2 * i + 1));
        Remessa.append(SegmentoQ(titulos[i], 2 * i + 2));
    }
    // At this point the list has the file header but not yet the batch trailer, so its size equals
    // the batch count. With one slip it holds 4 lines, and the batch too has 4 records: header, P,
    // Q and trailer.
    Remessa.append(TrailerLote(static_cast<int>(Remessa.size())));
    // The + 1 counts the trailer being built. With one slip the list now has 5 lines and the total
    // is 6.
    Remessa.append(TrailerArquivo(static_cast<int>(Remessa.size()) + 1));
    return true;
}

}  // namespace banking::cnab
