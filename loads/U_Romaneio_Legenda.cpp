/*
 * Builds a small window with one colour swatch and one matching bold label per load status, taking
 * the colours from TF_Romaneio so that legend and list agree.
 */
#include "loads/U_Romaneio_Legenda.h"

#include "loads/U_Romaneio.h"
#include "platform/forms/Containers.h"
#include "platform/forms/Label.h"

TF_Romaneio_Legenda* F_Romaneio_Legenda = nullptr;

namespace {

// Packs the channels as 0xRRGGBB and drops alpha: red 255, green 128, blue 0 gives 0xFF8000.
unsigned rgbOf(const QColor& color) {
    return (unsigned(color.red()) << 16) | (unsigned(color.green()) << 8) | unsigned(color.blue());
}

}  // namespace

TF_Romaneio_Legenda::TF_Romaneio_Legenda(forms::Component* owner, std::string name)
    : TF_Single_Form(owner, std::move(name)) {
    setCaption("Legenda");
    setBounds(0, 0, 280, 230);
    // Each row points at the members it fills, so a new status needs a row here and two new
    // members.
    const struct {
        forms::Panel** shape;
        forms::Label** label;
        const char* shapeName;
        const char* labelName;
        const char* text;
        QColor color;
    } linhas[] = {
        {&Shape1, &Label1, "Shape1", "Label1", "Em Montagem", TF_Romaneio::corEmMontagem()},
        {&Shape2, &Label2, "Shape2", "Label2", "Liberado para Faturamento", TF_Romaneio::corLiberado()},
        {&Shape3, &Label3, "Shape3", "Label3", "Faturado", TF_Romaneio::corFaturado()},
        {&Shape4, &Label4, "Shape4", "Label4", "Cancelado", TF_Romaneio::corCancelado()},
    };
    // Rows start at 64, 100, 136 and 172.
    int top = 64;
    for (const auto& l : linhas) {
        *l.shape = new forms::Panel(this, this, l.shapeName);
        (*l.shape)->setBevel(forms::Bevel::none);
        (*l.shape)->setColor(rgbOf(l.color));
        (*l.shape)->setBounds(20, top, 32, 22);
        *l.label = new forms::Label(this, this, l.labelName, l.text);
        (*l.label)->setBounds(64, top + 3, 200, 16);
        (*l.label)->setFontColor(rgbOf(l.color));
        (*l.label)->setBold(true);
        top += 36;
    }
}
