#include "NameCheck.h"

#include <QAccessible>
#include <QGroupBox>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QWidget>
#include <vector>

namespace {
QString Describe(QAccessibleInterface *A) {
    QObject *o = A->object();
    QString what = o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("element");
    if (o && !o->objectName().isEmpty()) what += u' ' + o->objectName();
    return what;
}

bool Typed(QAccessible::Role R) {
    return R == QAccessible::EditableText || R == QAccessible::ComboBox || R == QAccessible::SpinBox;
}

bool Pressed(QAccessible::Role R) {
    return R == QAccessible::PushButton || R == QAccessible::CheckBox || R == QAccessible::RadioButton ||
           R == QAccessible::ButtonMenu || R == QAccessible::ButtonDropDown;
}
} // namespace

QStringList AccessibleNameFaults(const QString &Where, QWidget *Window) {
    QStringList faults;
    const auto fault = [&](QAccessibleInterface *A, const QString &What) {
        faults.append(Where + QStringLiteral(": ") + Describe(A) + QStringLiteral(" ") + What);
    };
    QSet<QString> titles;
    for (const QGroupBox *g : Window->findChildren<QGroupBox *>())
        if (!g->title().isEmpty()) titles.insert(g->title());

    QAccessibleInterface *root = QAccessible::queryAccessibleInterface(Window);
    if (!root) return {Where + QStringLiteral(": the window has no accessible interface")};
    if (root->role() != QAccessible::Window && root->role() != QAccessible::Dialog)
        fault(root,
              QStringLiteral("is a window of role %1, neither frame nor dialog").arg(int(root->role())));
    QHash<QString, QList<QAccessibleInterface *>> byTitle;
    std::vector<QAccessibleInterface *> open{root};
    while (!open.empty()) {
        QAccessibleInterface *a = open.back();
        open.pop_back();
        if (a->state().invisible) continue;
        const QAccessible::Role role = a->role();
        // The line edit of an editable combo box or a spin box is read as part of it.
        const QAccessibleInterface *up = a->parent();
        const bool part = up && (up->role() == QAccessible::ComboBox || up->role() == QAccessible::SpinBox);
        const QString name = a->text(QAccessible::Name);
        // A log view is a document of its own, not a field that a caption names.
        const bool field = Typed(role) && !part && !(a->state().readOnly && a->state().multiLine);
        if (field && name.trimmed().isEmpty())
            fault(a, QStringLiteral("has no name"));
        else if (field && titles.contains(name))
            byTitle[name].append(a);
        if (Pressed(role) && name.trimmed().isEmpty()) fault(a, QStringLiteral("is a button without a name"));
        // A hint may well hold "<shift>"; markup is a tag or an entity of the tip's rich text.
        static const QRegularExpression markup(
            QStringLiteral("</?(p|br|b|i|span|font|qt|html)\\b|&(lt|gt|amp|quot|nbsp);"));
        const QString description = a->text(QAccessible::Description);
        if (description.contains(markup))
            fault(a, QStringLiteral("has markup in its description: ") + description);
        // The cells of a table are no controls.
        if (a->tableInterface()) continue;
        for (int i = a->childCount() - 1; i >= 0; --i)
            if (QAccessibleInterface *c = a->child(i)) open.push_back(c);
    }
    // A box's title names the one field it holds well enough, but not each of several.
    for (auto it = byTitle.cbegin(); it != byTitle.cend(); ++it)
        if (it.value().size() > 1)
            for (QAccessibleInterface *a : it.value())
                fault(a, QStringLiteral("is named by its group box, as %1 others: \"%2\"")
                             .arg(it.value().size() - 1)
                             .arg(it.key()));
    return faults;
}
