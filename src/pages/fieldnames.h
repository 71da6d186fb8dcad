#pragma once
// What a screen reader announces for each field of a page. The label at the left of a line names
// its field: the label's buddy, whose accessible name is the label's text. A further field on the
// line is named by the label's text too, followed by a word of its own when it has one ("Main" and
// "Port": "Main Port"). An accessible name does not follow its label's text by itself, so the page
// names its fields again each time its labels change language. A drop-down list that shows an item
// is announced by that item and by the labels whose buddy it is, so a further list gets a hidden
// label of its own that carries its name.
#include <vector>

class QLabel;
class QString;
class QWidget;

namespace quillon {

class FieldNames {
public:
    // `label` names `field` and has it as its buddy (a label has one: the last field it names).
    void Label(QLabel* label, QWidget* field);
    // `field` shares the line of `label`, which names another field; `word` is the number of the
    // text that follows the label's in its name, 0 for none.
    void Part(QLabel* label, QWidget* field, int word = 0);
    // Names every field from its label's current text, in the calling thread's language.
    void Apply();

private:
    struct Entry {
        QLabel* label;
        QWidget* field;
        int word;
        QLabel* hiddenName = nullptr;
    };
    static void NameList(Entry& entry, const QString& name);
    void Add(const Entry& entry);

    std::vector<Entry> entries;
};

}  // namespace quillon
