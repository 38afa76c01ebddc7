// Filling the slip forms from a slip: the five slip texts through the bank's
// own formatting, the instruction lines, the title and every part.
#include "banking/qzBoleto021.h"
#include "banking/qzBoleto104.h"
#include "banking/qzBoleto5.h"
#include "banking/qzBoleto5SemRegistro.h"
#include "banking/qzRegistroBancos.h"
#include "banking/qzRotinas.h"
#include "banking/qzTitulo.h"

#include <QDate>
#include <QLocale>

namespace banking {

namespace {

// Which form is being filled. Most rules that depend on the bank code apply to `geral` alone; the
// other three have fixed texts or their own components.
enum class Forma { geral, banco021, banco104, semRegistro };

// The parts of a form and the suffix of their components' names.
enum Parte { entrega, recibo, registro, compensacao };
// Indexed by the enum above. The payer's receipt has no suffix, so its wallet field is
// "txtCarteira" and the compensation form's is "txtCarteira3". The order must also match Banda and
// the tables in R7.
const std::string kSufixos[] = {"Entrega", "", "2", "3"};

// An unset date prints as nothing.
QString Data(TDateTime data) {
    if (!data.Definida()) return {};
    const std::chrono::year_month_day d = data.Data();
    return QDate(int(d.year()), unsigned(d.month()), unsigned(d.day())).toString(QStringLiteral("dd/MM/yyyy"));
}

QString Valor(Currency valor) {
    // The magnitude is formatted in the default locale and the sign put in front by hand, so that
    // a negative amount reads the same way in every locale.
    const QString texto = QLocale().toString(std::abs(valor.Centavos()) / 100.0, 'f', 2);
    return valor < Currency() ? QStringLiteral("-") + texto : texto;
}

QString Reais(Currency valor) {
    // As in Valor, but the sign goes before the currency mark: minus five reais starts with "-R$
    // ".
    const QString texto = QStringLiteral("R$ ") + QLocale().toString(std::abs(valor.Centavos()) / 100.0, 'f', 2);
    return valor < Currency() ? QStringLiteral("-") + texto : texto;
}

std::string Std(const QString& texto) { return texto.toStdString(); }

// The mask depends on the declared kind of registration, not on the number's length; tiOutro
// prints the number as stored, without a caption.
QString Inscricao(const TqzPessoa& pessoa) {
    switch (pessoa.TipoInscricao) {
    case tiPessoaFisica:
        return QStringLiteral("CPF: ") +
               FormatarMascara(pessoa.NumeroCPFCGC, QStringLiteral("!000\\.000\\.000\\-00;0; "));
    case tiPessoaJuridica:
        return QStringLiteral("CNPJ: ") +
               FormatarMascara(pessoa.NumeroCPFCGC, QStringLiteral("!00\\.000\\.000\\/0000\\-00;0; "));
    case tiOutro: break;
    }
    return pessoa.NumeroCPFCGC;
}

// Fills one form from one slip. The first steps collect texts in textos_, cip_ and linhas_, and
// the R methods write them part by part. An object serves for one Executar: linhas_ is only
// appended to, so a second run would double the instructions.
class Preenchimento {
public:
    Preenchimento(TqzTitulo& titulo, TFormularioBoleto& boleto, Forma forma)
        : t_(titulo),
          b_(boleto),
          forma_(forma),
          banco_(titulo.Cedente.ContaBancaria.Banco.Codigo()),
          correspondente_(titulo.Cedente.ContaBancaria.BancoCorrespondente) {}

    void Executar() {
        // Preparar and Instrucoes do not touch the form, so a rejected Nosso Número leaves it as
        // it was. They must also come before the parts, which print what they collected.
        Preparar();
        Instrucoes();
        Titulo();
        // A part that is not printed is switched off whole and left unwritten.
        b_.QRBandComprovanteEntrega->setEnabled(t_.ImprimeComprovanteEntrega == aSim);
        b_.QRFichaRegistro->setEnabled(t_.ImprimeFichaRegistro == tSim);
        if (t_.ImprimeComprovanteEntrega == aSim) Parte(entrega);
        Parte(recibo);
        if (t_.ImprimeFichaRegistro == tSim) Parte(registro);
        Parte(compensacao);
        // The typing line and the bars go to the compensation form, which is always printed. The
        // payer's receipt can get its own typing line in R9.
        Rotulo("txtLinhaDigitavel3").setCaption(Std(t_.CodigoBarra().LinhaDigitavel()));
        b_.Imagem("imgCodigoBarras3").setPicture(t_.CodigoBarra().Imagem());
        if (forma_ == Forma::banco104) Rotulo("txtLinhaDigitavel4").setCaption(Std(t_.CodigoBarra().LinhaDigitavel()));
    }

private:
    // The lookup throws std::logic_error for a name the form lacks. The form checks in the R
    // methods therefore matter: writing a field to a form without it would abort the filling.
    TextoBoleto& Rotulo(const std::string& nome) { return b_.Texto(nome); }
    TextoBoleto& Rotulo(const std::string& base, int parte) { return b_.Texto(Nome(base, parte)); }
    static std::string Nome(const std::string& base, int parte) { return base + kSufixos[parte]; }
    void Escrever(const std::string& base, int parte, const QString& texto) {
        Rotulo(base, parte).setCaption(Std(texto));
    }

    void Preparar() {
        const TqzCedente& cedente = t_.Cedente;
        // These slips show the assignor code alone; the others show "agency/code".
        const bool soCodigo =
            forma_ == Forma::semRegistro || (forma_ == Forma::geral && banco_ == QStringLiteral("399"));
        textos_.AAgenciaCodigoCedente =
            soCodigo ? cedente.CodigoCedente : cedente.ContaBancaria.CodigoAgencia + u'/' + cedente.CodigoCedente;
        bool numero = false;
        const double valor = t_.NossoNumero.isEmpty() ? 0 : QLocale().toDouble(t_.NossoNumero.trimmed(), &numero);
        // "" and "000" are refused here as blank or invalid; "12A" passes this test and fails
        // below with EConvertError.
        if (t_.NossoNumero.isEmpty() || (numero && valor == 0))
            throw EqzCobranca(QStringLiteral("Nosso Número em branco ou Inválido (") + t_.NossoNumero +
                              QStringLiteral(")!"));
        if (!numero) throw EConvertError(QStringLiteral("'%1' não é um número válido").arg(t_.NossoNumero));
        // The check digit is calculated only when the account asks for it, and never for the
        // unregistered form: "123" with digit 4 becomes "123-4".
        textos_.ANossoNumero = forma_ != Forma::semRegistro && cedente.ContaBancaria.ImprimirDigitoBoleto == 1
                                   ? t_.NossoNumero + u'-' + t_.CalcularDigitoNossoNumero()
                                   : t_.NossoNumero;
        textos_.ACarteira = t_.Carteira;
        cip_ = cedente.ContaBancaria.CIP;
        // The bank class is looked up by a name made from the bank code. It runs last, so it
        // receives texts that are already prepared. AEspecieDocumento and AUsoBanco are not set in
        // this method, so without the bank's formatting they keep their initial values.
        if (std::unique_ptr<TqzBancoBase> banco =
                CriarClasseBanco(QStringLiteral("TqzBanco") + CodigoBancoBoleto(banco_))) {
            try {
                banco->FormatarBoleto(t_, textos_);
            } catch (const EOperacaoIndisponivel&) {
                // A bank without its own presentation keeps the texts as prepared.
            }
        }
    }

    // Collects the instruction lines in print order. The memos show only as many lines as fit, so
    // what is added last is the first to be cut.
    void Instrucoes() {
        // On the general form bank 329 prints the slip's own instructions before the generated
        // lines; all others print them after.
        const bool primeiro329 = forma_ == Forma::geral && banco_ == QStringLiteral("329");
        if (primeiro329) linhas_ << t_.Instrucoes;
        // The generated lines appear only on request, and each only when its date or amount is
        // set.
        if (t_.GeraObsevacaoPadraoVariaveis == 1) {
            if (t_.DataProtesto.Definida()) linhas_ << QStringLiteral("Protestar em ") + Data(t_.DataProtesto);
            // The rebate line always names a date: without a rebate date of its own it takes the
            // due date.
            if (t_.ValorAbatimento != Currency())
                linhas_ << QStringLiteral("Conceder abatimento de ") + Reais(t_.ValorAbatimento) +
                               QStringLiteral(" para pagamento até ") +
                               Data(t_.DataAbatimento.Definida() ? t_.DataAbatimento : t_.DataVencimento);
            // Unlike the rebate, a discount without a date drops the "para pagamento até" clause
            // instead of using the due date.
            if (t_.ValorDesconto != Currency()) {
                QString linha = QStringLiteral("Conceder desconto de ") + Reais(t_.ValorDesconto);
                if (t_.DataDesconto.Definida()) linha += QStringLiteral(" para pagamento até ") + Data(t_.DataDesconto);
                linhas_ << linha;
            }
            if (t_.ValorMoraJuros != Currency()) {
                QString linha = QStringLiteral("Cobrar juros de ") + Reais(t_.ValorMoraJuros) +
                                QStringLiteral(" por dia de atraso");
                // The starting date is likewise optional; without it the line ends at "por dia de
                // atraso".
                if (t_.DataMoraJuros.Definida())
                    linha += QStringLiteral(" para pagamento a partir de ") + Data(t_.DataMoraJuros);
                linhas_ << linha;
            }
        }
        if (!primeiro329) linhas_ << t_.Instrucoes;
        const TqzCedente& cedente = t_.Cedente;
        // With correspondent 320 the assignor's identity and address are added after all other
        // instructions. The warning not to pay the assignor directly is left out on the
        // unregistered form, which still gets the other two lines.
        if (forma_ != Forma::banco021 && cedente.ContaBancaria.BancoCorrespondente == QStringLiteral("320")) {
            if (forma_ != Forma::semRegistro)
                linhas_ << QStringLiteral("Titulo cedido fiduciariamente, não pagar diretamente a ") +
                               cedente.RazaoSocial;
            linhas_ << cedente.RazaoSocial + QStringLiteral(" CNPJ: ") + cedente.NumeroCPFCGC;
            const TqzEndereco& e = cedente.Endereco;
            linhas_ << e.Rua + QStringLiteral(", ") + e.Numero + QStringLiteral(" - ") + e.CEP.Texto() + u' ' +
                           e.Bairro + u' ' + e.Cidade + u' ' + e.Estado.Texto();
        }
    }

    // The two titles differ in their separators only: dashes for the unregistered form, a leading
    // blank and a double space for the others.
    void Titulo() {
        const QString nome = t_.Cedente.ContaBancaria.Banco.Nome();
        if (forma_ == Forma::semRegistro)
            b_.setTitle(Std(QStringLiteral("Cobrança - ") + t_.NumeroDocumento + QStringLiteral(" - ") + nome +
                            QStringLiteral(" - Sacado: ") + t_.Sacado.Nome));
        else
            b_.setTitle(Std(QStringLiteral(" Cobrança - ") + t_.NumeroDocumento + QStringLiteral("  ") + nome +
                            QStringLiteral(" - Sacado: ") + t_.Sacado.Nome));
    }

    // Writes one part of the form. Inside this class the name Parte means this method and hides
    // the enum, which is why parts are passed as int. The order counts: R2 reads the bank name R1
    // leaves, and R14 may blank the wallet that R12 wrote.
    void Parte(int p) {
        const bool entregaSo = p == entrega;
        R1(p);
        R2(p);
        R3(p);
        R4(p);
        Escrever("txtDataVencimento", p, Data(t_.DataVencimento));
        R6(p);
        Escrever("txtAgenciaCodigoCedente", p, textos_.AAgenciaCodigoCedente);
        R11(p);
        R12(p);
        // Only the unregistered form has an instalment field, and not on its delivery receipt.
        if (forma_ == Forma::semRegistro && p != entrega) Escrever("txtParcela", p, t_.Parcela);
        // The delivery receipt ends with the payer's name; the steps after this write only to the
        // other three parts.
        if (entregaSo) {
            Escrever("txtSacadoNome", p, t_.Sacado.Nome.toUpper());
            return;
        }
        R7(p);
        if (p == recibo) R9();
        R10(p);
        // The three parts get the same lines, but each memo's own height decides how many of them
        // show.
        MemoBoleto& memo = b_.Componente<MemoBoleto>(Nome("txtInstrucoes", p));
        memo.DefinirLinhas({});
        memo.DefinirLinhas(linhas_);
        R14(p);
        R15(p);
        // The write-off code repeats the Nosso Número, and stays blank on the unregistered form
        // and for unregistered collection with bank 399 on the general form.
        const bool semBaixa = forma_ == Forma::semRegistro ||
                              (forma_ == Forma::geral && banco_ == QStringLiteral("399") && t_.CobrancaRegistrada == 0);
        Escrever("txtCodigoBaixa", p, semBaixa ? QString() : textos_.ANossoNumero);
        if (p == recibo || p == compensacao) R17(p);
        // These names carry the part number itself, so the receipt's field is "txtChaveASBACE1"
        // and not the unsuffixed name kSufixos would give.
        if (forma_ == Forma::banco021) {
            // The key as the barcode's last reading left it: empty until the
            // receipt's typing line has read the barcode.
            Rotulo("txtChaveASBACE" + std::to_string(p))
                .setCaption(Std(QStringLiteral("CHAVE ASBACE: ") + t_.ChaveASBACE));
        }
    }

    // Decides between logo and printed name for the bank. The name is written first and then
    // emptied where a logo stands in for it, so a bank without a logo rule still shows its name.
    void R1(int p) {
        const std::vector<TFormularioBoleto::Logo> logos = b_.Logos(*Banda(p));
        if (forma_ == Forma::banco021) return;  // its logo always shows, and it has no name label
        TextoBoleto& nome = Rotulo("txtNomeBanco", p);
        nome.setCaption(Std(t_.Cedente.ContaBancaria.Banco.Nome()));
        // The form of bank 104 keeps the logo pictures it was built with and only drops the name.
        if (forma_ == Forma::banco104) {
            nome.setCaption({});
            if (p != entrega) nome.font().setPoints(15);
            return;
        }
        // Construir gives every logo image its picture, so all are cleared before the one that
        // applies is drawn again. Without this the logos of other banks in the part would print as
        // well.
        for (const TFormularioBoleto::Logo& logo : logos) logo.imagem->clearPicture();
        // Draws the logo again at the image's present size. If the part has no image for that
        // bank, nothing happens.
        const auto mostrar = [&](const QString& codigo) {
            for (const TFormularioBoleto::Logo& logo : logos)
                if (logo.banco == codigo)
                    logo.imagem->setPicture(LogoBanco(codigo, logo.imagem->width(), logo.imagem->height()));
        };
        // The unregistered form always carries the logo of 399, whatever the account's bank.
        if (forma_ == Forma::semRegistro) {
            mostrar(QStringLiteral("399"));
            return;
        }
        const QString& c = banco_;
        const auto em = [&](std::initializer_list<const char*> codigos) {
            for (const char* codigo : codigos)
                if (c == QLatin1String(codigo)) return true;
            return false;
        };
        if (c == QStringLiteral("033")) {
            // The delivery receipt keeps the name of bank 033 as text; the other parts show the
            // logo instead.
            if (p != entrega) {
                mostrar(c);
                nome.setCaption({});
            }
            nome.font().setPoints(15);
        } else if (em({"246", "212"})) {
            mostrar(c);
            nome.setCaption({});
            if (p != entrega) nome.font().setPoints(15);
        } else if (em({"399", "356"})) {
            // These two banks show the logo and keep the name beside it.
            mostrar(c);
        } else if (em({"748", "341", "653", "756", "643", "329", "604", "457"})) {
            mostrar(c);
            nome.setCaption({});
        } else if (em({"707", "224"})) {
            // The delivery receipt holds no logo of these banks and keeps the name.
            if (p != entrega) {
                mostrar(c);
                nome.setCaption({});
            }
        } else if (c == QStringLiteral("004")) {
            // From here on there is no logo, and the name alone identifies the bank; it gets 8
            // points for bank 004 and 10 for the rest.
            nome.font().setPoints(8);
        } else {
            nome.font().setPoints(10);
        }
    }

    report::Band* Banda(int p) const {
        // Same order as the enum of the parts, since p is used directly as the index.
        report::Band* partes[] = {b_.QRBandComprovanteEntrega, b_.QRSubDetail1, b_.QRFichaRegistro, b_.bandDetalhe};
        return partes[p];
    }

    // Chooses the caption above the place of payment. The form is tested before the bank, so the
    // form of bank 104 ignores the bank code. The last branch quotes the current caption of
    // txtNomeBanco, which is why R1 has to run first for the same part.
    void R2(int p) {
        if (forma_ == Forma::banco021) return;
        QString legenda;
        if (forma_ == Forma::banco104) legenda = QStringLiteral("Local de Pagamento");
        else if (forma_ == Forma::semRegistro || banco_ == QStringLiteral("399"))
            legenda = QStringLiteral("Local de Pagamento (Pagar preferencialmente em agência do HSBC)");
        else if (banco_ == QStringLiteral("341"))
            legenda = QStringLiteral("Local de Pagamento (ATÉ O VENCIMENTO PAGUE PREFERENCIALMENTE NO ITAU)");
        else if (banco_ == QStringLiteral("409"))
            legenda = QStringLiteral("Local de Pagamento:   Até o vencimento pagável em qualquer Banco.");
        else if (banco_ == QStringLiteral("001") || banco_ == QStringLiteral("329") ||
                 (banco_ == QStringLiteral("237") &&
                  (correspondente_ == QStringLiteral("229") || correspondente_ == QStringLiteral("707"))))
            legenda = QStringLiteral("Local de Pagamento");
        else
            legenda = QStringLiteral("Local de Pagamento (Pagável preferencialmente em qualquer Agência ") +
                      QString::fromStdString(Rotulo("txtNomeBanco", p).caption()) + u')';
        Escrever("lblLocalPagamento", p, legenda);
    }

    void R3(int p) {
        const TqzBanco& banco = t_.Cedente.ContaBancaria.Banco;
        QString codigo = banco.Codigo() + u'-' + banco.Digito();
        // The usual text is the bank's code and digit. On the general form a few banks have fixed
        // codes instead, and for bank 237 the correspondent decides: 229 gives "237-2", 707 gives
        // "237-4", and any other keeps the usual text.
        if (forma_ == Forma::geral) {
            if (banco_ == QStringLiteral("237") && correspondente_ == QStringLiteral("229"))
                codigo = QStringLiteral("237-2");
            else if (banco_ == QStringLiteral("748")) codigo = QStringLiteral("748-X");
            else if (banco_ == QStringLiteral("237") && correspondente_ == QStringLiteral("707"))
                codigo = QStringLiteral("237-4");
            else if (banco_ == QStringLiteral("329")) codigo = QStringLiteral("329-8");
        }
        Escrever("txtCodigoBanco", p, codigo);
    }

    void R4(int p) {
        TextoBoleto& local = Rotulo("txtLocalPagamento", p);
        // Bank 001 gets 7 points on the general form, one less than the others. The 104 and
        // unregistered forms keep the font of their layout.
        if (forma_ == Forma::geral || forma_ == Forma::banco021)
            local.font().setPoints(forma_ == Forma::geral && banco_ == QStringLiteral("001") ? 7 : 8);
        // Bank 409 prints the place of payment as it was typed; everywhere else it is upper-cased.
        const bool comoEsta = forma_ == Forma::geral && banco_ == QStringLiteral("409");
        local.setCaption(Std(comoEsta ? t_.LocalPagamento : t_.LocalPagamento.toUpper()));
    }

    void R6(int p) {
        const TqzCedente& cedente = t_.Cedente;
        const QString nome = cedente.Nome.toUpper();
        QString linha = nome;
        // The first matching case wins. Correspondent 707 is tested before the CNPJ case, so an
        // unregistered slip with that correspondent gets the "BANCO DAYCOVAL S.A" suffix and no
        // CNPJ. The delivery receipt never shows the CNPJ, and an empty number adds nothing.
        if (forma_ == Forma::banco021 && p != registro) linha = nome;
        else if (correspondente_ == QStringLiteral("707")) linha = nome + QStringLiteral(" / BANCO DAYCOVAL S.A");
        else if (p != entrega && (correspondente_ == QStringLiteral("637") || forma_ == Forma::semRegistro))
            linha =
                cedente.NumeroCPFCGC.isEmpty() ? nome : nome + QStringLiteral("      CNPJ: ") + cedente.NumeroCPFCGC;
        Escrever("txtNomeCedente", p, linha);
    }

    // Arranges the assignor's box for the two cases, with and without an address. On the receipt
    // with an address, the name stands at x 48 beside its caption (tops 61 and 63) and the address
    // below at 74. Without one, the name moves to x 8 under the caption (tops 71 and 61).
    void R7(int p) {
        if (forma_ == Forma::semRegistro) return;
        struct Posicoes {
            int topoNome, esquerdaNome, topoEndereco, topoLegenda;
        };
        // Indexed by part; the empty first entry stands for the delivery receipt, for which this
        // method is not called.
        static const Posicoes com[] = {{}, {61, 48, 74, 63}, {59, 48, 72, 61}, {63, 48, 76, 65}};
        static const Posicoes sem[] = {{}, {71, 8, 74, 61}, {68, 8, 72, 59}, {72, 8, 76, 61}};
        const QString& endereco = t_.Cedente.EnderecoCedente;
        // Form 021 never shows the address on its compensation part, so that part is laid out as
        // if there were none.
        const bool vazio = endereco.isEmpty() || (forma_ == Forma::banco021 && p == compensacao);
        const Posicoes& pos = vazio ? sem[p] : com[p];
        TextoBoleto& rotulo = Rotulo("txtEnderecoCedente", p);
        rotulo.setCaption(vazio ? std::string() : Std(endereco));
        // Visibility and positions are set in both cases, so filling the same form again does not
        // keep the arrangement of the previous slip.
        rotulo.setEnabled(!vazio);
        rotulo.setTop(pos.topoEndereco);
        TextoBoleto& nome = Rotulo("txtNomeCedente", p);
        nome.setTop(pos.topoNome);
        nome.setLeft(pos.esquerdaNome);
        Rotulo("lblNomeCedente", p).setTop(pos.topoLegenda);
    }

    void R9() {
        if (forma_ == Forma::banco104 || forma_ == Forma::semRegistro) return;
        // The receipt shows either the typing line with "Recibo Pagador" or the label
        // lblReciboSacado. Only the exact text "1" chooses the typing line.
        const bool linha = t_.Cedente.LinhaDigitavelRecibPagador == QStringLiteral("1");
        TextoBoleto& digitavel = Rotulo("txtLinhaDigitavel");
        digitavel.setCaption(linha ? Std(t_.CodigoBarra().LinhaDigitavel()) : std::string());
        digitavel.setEnabled(linha);
        TextoBoleto& pagador = Rotulo("lblReciboPagador");
        pagador.setCaption(linha ? "Recibo Pagador" : "");
        pagador.setEnabled(linha);
        Rotulo("lblReciboSacado").setEnabled(!linha);
    }

    void R10(int p) {
        // "S" makes the guarantor responsible for the instructions; any other value, empty
        // included, names the beneficiary.
        const bool avalista = t_.Cedente.ContaBancaria.BoletoResponsabilidade == QStringLiteral("S");
        QString legenda;
        if (forma_ == Forma::banco104) {
            // On the form of bank 104 the registration part differs from the others by the full
            // stop inside the bracket.
            if (avalista)
                legenda = p == registro ? QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista.)")
                                        : QStringLiteral("Instruções (Texto de Responsabilidade do Sacador/Avalista)");
            else legenda = QStringLiteral("Instruções (Texto de Responsabilidade do Beneficiário)");
        } else {
            legenda = avalista ? QStringLiteral(
                                     "Instruções (Todas as informações deste bloqueto são de exclusiva "
                                     "responsabilidade do Sacador/Avalista.)")
                               : QStringLiteral(
                                     "Instruções (Todas as informações deste bloqueto são de exclusiva "
                                     "responsabilidade do beneficiário.)");
        }
        Escrever("lblInstrucoes", p, legenda);
    }

    void R11(int p) {
        Escrever("txtNumeroDocumento", p, t_.NumeroDocumento);
        // The processing date is the day of filling, so the same slip filled tomorrow prints
        // another date.
        Escrever("txtDataProcessamento", p, Data(TDateTime::Hoje()));
        Escrever("txtNossoNumero", p, textos_.ANossoNumero);
        if (p == entrega) return;
        Escrever("txtDataDocumento", p, Data(t_.DataDocumento));
        // The CIP field's name is written differently on the registration form: "txtCip2", against
        // "txtCIP" and "txtCIP3". The other two forms are not given a CIP.
        if (forma_ == Forma::geral || forma_ == Forma::banco021)
            Rotulo(p == registro ? "txtCip2" : Nome("txtCIP", p)).setCaption(Std(cip_));
        const bool pd = forma_ == Forma::geral && banco_ == QStringLiteral("399");
        Escrever("txtEspecieDocumento", p, pd ? QStringLiteral("PD") : textos_.AEspecieDocumento);
        // Any acceptance value other than adNao prints "S".
        Escrever("txtAceite", p, t_.AceiteDocumento == adNao ? QStringLiteral("N") : QStringLiteral("S"));
        // The unregistered form leaves these three fields empty. This must stay after the writes
        // above, which would otherwise fill them again; its delivery receipt has already returned
        // and keeps the processing date.
        if (forma_ == Forma::semRegistro) {
            Escrever("txtEspecieDocumento", p, {});
            Escrever("txtAceite", p, {});
            Escrever("txtDataProcessamento", p, {});
        }
    }

    void R12(int p) {
        const bool real = (forma_ == Forma::geral && banco_ == QStringLiteral("399")) || forma_ == Forma::semRegistro;
        Escrever("txtEspecieMoeda", p, real ? QStringLiteral("REAL") : QStringLiteral("R$"));
        Escrever("txtValorDocumento", p, Valor(t_.ValorDocumento));
        if (p == entrega) return;
        Escrever("txtUsoBanco", p, textos_.AUsoBanco);
        // Compared after the bank's own formatting, so the rule looks at the wallet as it would
        // print and not at the slip's raw value. Wallet "101" of bank 033 is shown as "RCR".
        const bool rcr =
            forma_ == Forma::geral && banco_ == QStringLiteral("033") && textos_.ACarteira == QStringLiteral("101");
        Escrever("txtCarteira", p, rcr ? QStringLiteral("RCR") : textos_.ACarteira);
        // Quantity and unit value are cleared for every bank, so no design text is left in them.
        Escrever("txtQuantidadeMoeda", p, {});
        Escrever("txtValorMoeda", p, {});
    }

    void R14(int p) {
        // Zero and negative amounts leave the field blank rather than printing 0 or a minus sign.
        const auto positivo = [](Currency valor) { return valor > Currency() ? Valor(valor) : QString(); };
        // For unregistered collection with bank 341 the amounts, two captions and the wallet are
        // blanked. R12 writes the wallet, so this step has to follow it.
        if (forma_ == Forma::geral && banco_ == QStringLiteral("341") && t_.CobrancaRegistrada == 0) {
            for (const char* base : {"txtCarteira", "txtValorDescontoAbatimento", "txtValorCobrado",
                                     "txtValorMoraMultaB", "lblOutrasDeducoes", "lblOutrosAcrescimos"})
                Escrever(base, p, {});
        } else {
            Escrever("txtValorDescontoAbatimento", p, positivo(t_.DescontoAbatimento));
            Escrever("txtValorCobrado", p, positivo(t_.ValorCobrado));
            Escrever("txtValorMoraMultaB", p, positivo(t_.ValorOutrosCreditos));
        }
        Escrever("txtValorDescontoAbatimentoB", p, {});
        Escrever("txtValorMoraMulta", p, {});
    }

    void R15(int p) {
        const TqzPessoa& sacado = t_.Sacado;
        const TqzEndereco& e = sacado.Endereco;
        Escrever("txtSacadoNome", p, sacado.Nome.toUpper());
        Escrever("txtSacadoCPFCGC", p, Inscricao(sacado));
        // The separators are fixed: street "Rua A", number "10" and complement "ap 2" give "RUA A,
        // 10   AP 2", and the comma stays when the number is empty.
        Escrever("txtSacadoRuaNumeroComplemento", p,
                 (e.Rua + QStringLiteral(", ") + e.Numero + QStringLiteral("   ") + e.Complemento).toUpper());
        // TCEP cuts the postcode to eight characters, as many as the mask has places.
        Escrever("txtSacadoCEPBairroCidadeEstado", p,
                 FormatarMascara(e.CEP.Texto(), QStringLiteral("00000-000;0; ")).toUpper() + QStringLiteral("    ") +
                     e.Bairro + QStringLiteral("    ") + e.Cidade + QStringLiteral("    ") + e.Estado.Texto());
        // Only the payer's receipt of the unregistered form has these fields for the assignor's
        // address.
        if (forma_ == Forma::semRegistro && p == recibo) {
            const TqzEndereco& c = t_.Cedente.Endereco;
            Escrever("txtCedenteRuaNumeroComplementoBairro", p, c.Rua);
            Escrever("txtCedenteCEPEstado", p, c.Complemento);
        }
    }

    void R17(int p) {
        const TqzPessoa& avalista = t_.SacadoAvalista;
        // The guarantor's name decides for the whole block: without it the caption goes too, and a
        // registration number given alone is not printed.
        if (!avalista.Nome.isEmpty()) {
            Escrever("txtSacadoAvalistaNome", p, avalista.Nome.toUpper());
            Escrever("txtSacadoAvalistaCPFCGC", p, Inscricao(avalista));
        } else {
            Escrever("lblSacadoAvalista", p, {});
            Escrever("txtSacadoAvalistaNome", p, {});
            Escrever("txtSacadoAvalistaCPFCGC", p, {});
        }
    }

    // Slip and form are held by reference and must outlive the object; the entry points below use
    // it only within one statement.
    TqzTitulo& t_;
    TFormularioBoleto& b_;
    Forma forma_;
    // Bank and correspondent codes are copied at construction, and every later choice by bank goes
    // by these copies.
    QString banco_;
    QString correspondente_;
    TqzTextosBoleto textos_;
    QString cip_;
    QStringList linhas_;
};

}  // namespace

// Each entry point pairs a form class with its Forma value. The two must match, since the value
// decides which component names are looked up. The temporary object lets no texts pass from one
// slip to the next.
void TqzTitulo::PreencherBoleto(TBoleto& ABoleto) { Preenchimento(*this, ABoleto, Forma::geral).Executar(); }

void TqzTitulo::PreencherBoleto021(TBoleto021& ABoleto) { Preenchimento(*this, ABoleto, Forma::banco021).Executar(); }

void TqzTitulo::PreencherBoleto104(TBoleto104& ABoleto) { Preenchimento(*this, ABoleto, Forma::banco104).Executar(); }

void TqzTitulo::PreencherBoletoSemRegistro(TBoletoSemRegistro& ABoleto) {
    Preenchimento(*this, ABoleto, Forma::semRegistro).Executar();
}

}  // namespace banking
