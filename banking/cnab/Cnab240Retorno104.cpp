/*
 * Reads a CNAB 240 return file for bank 104 into the slips of ACobranca. The headers, the bank and
 * the structure of the whole list are checked first, and only then are the detail records read. A
 * T segment opens a slip and the U segment after it adds the amounts and the credit date. Slips
 * gather in a local list that replaces the one in ACobranca at the very end, so an error in a
 * detail record does not leave half of the new slips there.
 */
#include "banking/cnab/LayoutsCnab.h"

#include "banking/cnab/CamposRetorno.h"
#include "banking/cnab/ValidacaoRetorno.h"
#include "banking/qzBancoBase.h"
#include "banking/qzCobranca.h"
#include "banking/qzErros.h"
#include "banking/qzRotinas.h"

#include <memory>

namespace banking::cnab {

namespace {

constexpr int kTamanho = 240;

// Several bank codes may lead to one occurrence, as 6 and 17 both do for a settlement. A code
// without a case is not an error: it becomes toRetornoOutrasOcorrencias and the slip is still
// read.
TTipoOcorrencia OcorrenciaRetorno(int ACodigo) {
    switch (ACodigo) {
    case 2: return toRetornoRegistroConfirmado;
    case 3:
    case 30: return toRetornoRegistroRecusado;
    case 6:
    case 17: return toRetornoLiquidado;
    case 9: return toRetornoBaixado;
    case 12: return toRetornoRecebimentoInstrucaoConcederAbatimento;
    case 13: return toRetornoRecebimentoInstrucaoCancelarAbatimento;
    case 14: return toRetornoRecebimentoInstrucaoAlterarVencimento;
    case 19: return toRetornoRecebimentoInstrucaoProtestar;
    case 20: return toRetornoRecebimentoInstrucaoSustarProtesto;
    case 23: return toRetornoEncaminhadoACartorio;
    case 24: return toRetornoRetiradoDeCartorio;
    case 25: return toRetornoProtestado;
    case 26: return toRetornoComandoRecusado;
    case 27: return toRetornoRecebimentoInstrucaoAlterarDados;
    case 28: return toRetornoDebitoTarifas;
    case 36: return toRetornoRecebimentoInstrucaoConcederDesconto;
    case 37: return toRetornoRecebimentoInstrucaoCancelarDesconto;
    case 43: return toRetornoProtestoOuSustacaoEstornado;
    case 44: return toRetornoBaixaOuLiquidacaoEstornada;
    case 45: return toRetornoDadosAlterados;
    default: return toRetornoOutrasOcorrencias;
    }
}

TTipoInscricao TipoInscricao240(QChar ACodigo) {
    if (ACodigo == u'1') return tiPessoaFisica;
    if (ACodigo == u'2') return tiPessoaJuridica;
    return tiOutro;
}

// Index 7 is position 8 of the record. The line must be at least that long, so record lengths are
// checked before this is called on them.
QChar TipoRegistro(const QString& ALinha) { return ALinha.at(7); }

// Every record 240 long, the batch trailer and the file trailer closing the file,
// and nothing between the batch header and the trailers but detail records.
void ConferirEstrutura(const QStringList& Retorno) {
    // The lengths go first because the later checks index into the lines. Reading total - 2 needs
    // at least two lines, which the caller has ensured. A file of just two lines cannot pass, as
    // its last but one is the file header and not a batch trailer.
    const int total = static_cast<int>(Retorno.size());
    for (int i = 0; i < total; ++i)
        if (Retorno[i].size() != kTamanho)
            LinhaRetorno(Retorno[i], i + 1)
                .Falhar(QStringLiteral("registro de %1 posições; o layout CNAB240 tem %2")
                            .arg(Retorno[i].size())
                            .arg(kTamanho));
    if (TipoRegistro(Retorno[total - 1]) != u'9')
        LinhaRetorno(Retorno[total - 1], total)
            .Falhar(QStringLiteral(
                "a última linha não é o trailer do arquivo (registro tipo 9); o arquivo está incompleto"));
    if (TipoRegistro(Retorno[total - 2]) != u'5')
        LinhaRetorno(Retorno[total - 2], total - 1)
            .Falhar(QStringLiteral(
                "a penúltima linha não é o trailer do lote (registro tipo 5); o arquivo está incompleto"));
    // A second batch header is named as such, even after the first batch's trailer.
    for (int i = 2; i < total - 2; ++i)
        if (TipoRegistro(Retorno[i]) == u'1')
            LinhaRetorno(Retorno[i], i + 1)
                .Falhar(QStringLiteral("o arquivo traz um segundo lote; o retorno deve ter um único lote"));
    for (int i = 2; i < total - 2; ++i) {
        const QChar tipo = TipoRegistro(Retorno[i]);
        if (tipo != u'3')
            LinhaRetorno(Retorno[i], i + 1)
                .Falhar(
                    QStringLiteral("tipo de registro '%1' inesperado entre o header e o trailer do lote").arg(tipo));
    }
}

// The assignor and account of the file header, which every slip carries.
void PreencherCedente(const LinhaRetorno& h, TqzTitulo& t) {
    // Copied into each slip from the file header, not from the batch header, whose fields start
    // one position later.
    TqzCedente& cedente = t.Cedente;
    TqzContaBancaria& conta = cedente.ContaBancaria;
    cedente.TipoInscricao = TipoInscricao240(h.Posicao(18));
    cedente.NumeroCPFCGC = h.Campo(19, 32);
    cedente.CodigoCedente = h.Campo(33, 48);
    cedente.Nome = Aparar(h.Campo(73, 102));
    conta.Banco.SetCodigo(h.Campo(1, 3));
    conta.CodigoAgencia = h.Campo(53, 57);
    conta.DigitoAgencia = h.Campo(58, 58);
    conta.NumeroConta = h.Campo(59, 70);
    conta.DigitoConta = h.Campo(71, 71);
}

void PreencherSegmentoT(const LinhaRetorno& s, TqzTitulo& t) {
    // A movement code that is not a number stops the reading with the line and positions, unlike
    // an unknown number. Only the payer's name is trimmed; the other text fields keep their
    // blanks.
    t.TipoOcorrencia = OcorrenciaRetorno(s.Inteiro(16, 17));
    t.NossoNumero = s.Campo(47, 56);
    t.SeuNumero = s.Campo(59, 69);
    t.DataVencimento = s.Data8(74);
    t.ValorDocumento = s.Valor(82, 96);
    t.Sacado.TipoInscricao = TipoInscricao240(s.Posicao(133));
    t.Sacado.NumeroCPFCGC = s.Campo(134, 148);
    t.Sacado.Nome = Aparar(s.Campo(149, 188));
    t.ValorDespesaCobranca = s.Valor(199, 213);
    t.MotivoRejeicaoComando = s.Campo(214, 223);
}

// Completes a slip begun by PreencherSegmentoT and touches none of the fields set there. Zeros or
// blanks leave an amount at 0 and the credit date unset.
void PreencherSegmentoU(const LinhaRetorno& s, TqzTitulo& t) {
    t.ValorMoraJuros = s.Valor(18, 32);
    t.ValorDesconto = s.Valor(33, 47);
    t.ValorAbatimento = s.Valor(48, 62);
    t.ValorIOF = s.Valor(63, 77);
    t.ValorOutrasDespesas = s.Valor(108, 122);
    t.ValorOutrosCreditos = s.Valor(123, 137);
    t.DataCredito = s.Data8(146);
}

}  // namespace

bool LerRetornoCNAB240(const TqzBancoBase& ABanco, TqzCobranca& ACobranca, QStringList& Retorno) {
    IniciarRetorno(ACobranca, Retorno);
    // Needs at least one line, so an empty list must not get past the call above.
    const QString& primeira = Retorno[0];
    if (primeira.size() != kTamanho) {
        ACobranca.LayoutArquivo = laOutro;
        throw EqzCobranca(
            QStringLiteral("Tamanho de registro diferente de 240 bytes. Tamanho = %1 bytes").arg(primeira.size()));
    }
    ACobranca.LayoutArquivo = laCNAB240;
    ConferirCabecalhoRetorno240(ACobranca, primeira);
    ConferirBancoRetorno(ABanco, primeira.left(3));
    if (TipoRegistro(primeira) != u'0')
        throw EqzCobranca(QStringLiteral(
            "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"));
    // Positions 9 to 11 of the batch header must read "T01". The size is tested first so that a
    // file of one line fails with this message and not on the index.
    if (Retorno.size() < 2 || Retorno[1].mid(8, 3) != u"T01")
        throw EqzCobranca(QStringLiteral("Este não é um lote de retorno de cobrança"));
    ConferirEstrutura(Retorno);

    const LinhaRetorno cabecalho(primeira, 1);
    const LinhaRetorno lote(Retorno[1], 2);
    // File date and number are taken from the batch header, at the positions where CabecalhoLote
    // writes them.
    const TDateTime data = lote.Data8(192);
    const int numero = lote.Inteiro(184, 191);

    TqzTituloList lidos;
    std::unique_ptr<TqzTitulo> pendente;
    // Stores the open slip, if there is one. Moving it out empties pendente, so a second call adds
    // nothing.
    const auto concluir = [&] {
        if (pendente) lidos.Insert(lidos.Count(), std::move(pendente));
    };
    for (int i = 2; i < Retorno.size() - 2; ++i) {
        const LinhaRetorno linha(Retorno[i], i + 1);
        const QChar segmento = linha.Posicao(14);
        if (segmento == u'T') {
            // Closes a slip that had no U segment. The sequence T, U, T, T, U gives three slips,
            // the second without the U amounts.
            concluir();
            pendente = std::make_unique<TqzTitulo>();
            PreencherCedente(cabecalho, *pendente);
            PreencherSegmentoT(linha, *pendente);
        } else if (segmento == u'U') {
            // Also catches two U segments in a row, since the first one has already closed the
            // slip. Segments other than T and U are skipped and leave the open slip waiting for
            // its U.
            if (!pendente) linha.Falhar(QStringLiteral("segmento U sem o segmento T do título"));
            PreencherSegmentoU(linha, *pendente);
            concluir();
        }
    }
    // Keeps a last T segment that no U followed.
    concluir();
    // The results are stored only now, after all the reading that can fail.
    ACobranca.DataArquivo = data;
    ACobranca.NumeroArquivo = numero;
    ACobranca.Titulos() = std::move(lidos);
    return true;
}

}  // namespace banking::cnab
