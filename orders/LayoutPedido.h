#pragma once
// Builders of the controls the order form and its item form lay out alike.
#include <string>

namespace db {
class DataSource;
}
namespace forms {
class Component;
class Control;
class DBEdit;
class DBText;
class Label;
class Panel;
}  // namespace forms

namespace layout_pedido {

// A panel without bevel at the bounds given.
forms::Panel* painel(forms::Component* owner, forms::Control* pai, const char* nome, int x, int y, int largura,
                     int altura);
forms::Label* rotulo(forms::Component* owner, forms::Control* pai, const std::string& nome, const char* texto, int x,
                     int y, int largura = 120);
// A bold text showing `campo`.
forms::DBText* texto(forms::Component* owner, forms::Control* pai, const char* nome, db::DataSource* fonte,
                     const char* campo, int x, int y, int largura);
forms::DBEdit* edit(forms::Component* owner, forms::Control* pai, const char* nome, db::DataSource* fonte,
                    const char* campo, int x, int y, int largura);

}  // namespace layout_pedido
