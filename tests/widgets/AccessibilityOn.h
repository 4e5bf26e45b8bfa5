// Assistive technology listening in-process: Qt's accessibility made active on the platform (the
// offscreen one too) with its notifications recorded, for as long as the object lives.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>
#include <vector>

class TAccessibilityOn {
public:
    struct TEvent {
        QAccessible::Event Type = QAccessible::InvalidEvent;
        QObject *Object = nullptr;
        int Child = -1;
        int Position = -1; // of a text change
        QString Inserted;
        QString Removed;
        int Cursor = -1;
        int SelectionStart = -1;
        int SelectionEnd = -1;
        // Of a name change: the interface and the name it tells.
        QAccessibleInterface *Interface = nullptr;
        QString Name;
        // Of a table's change, in its rows and columns.
        int ModelChange = -1;
        int FirstRow = -1, LastRow = -1, FirstColumn = -1, LastColumn = -1;
    };

    // Current is set before the handler goes in, so the first event Record receives already finds
    // this object; the handler it replaces is kept in Old.
    TAccessibilityOn() {
        Current() = this;
        Old = QAccessible::installUpdateHandler(&Record);
        SetListening(true);
    }
    // Undoes the constructor in reverse order: listening stops before the previous handler
    // returns, and Current is cleared last.
    ~TAccessibilityOn() {
        SetListening(false);
        QAccessible::installUpdateHandler(Old);
        Current() = nullptr;
    }
    // A copy's destructor would restore the handler and clear Current while the original still
    // expects events.
    TAccessibilityOn(const TAccessibilityOn &) = delete;
    TAccessibilityOn &operator=(const TAccessibilityOn &) = delete;

    // False when there is no platform integration or it offers no accessibility; SetListening then
    // does nothing.
    static bool Available() { return Platform() != nullptr; }
    static void SetListening(bool On) {
        if (QPlatformAccessibility *p = Platform()) p->setActive(On);
    }
    // The events of one type, in their order.
    std::vector<TEvent> Of(QAccessible::Event Type) const {
        std::vector<TEvent> r;
        for (const TEvent &e : Events)
            if (e.Type == Type) r.push_back(e);
        return r;
    }

    std::vector<TEvent> Events;

private:
    static QPlatformAccessibility *Platform() {
        QPlatformIntegration *i = QGuiApplicationPrivate::platformIntegration();
        return i ? i->accessibility() : nullptr;
    }
    // One pointer shared by every instance, so the newest live object receives the events.
    static TAccessibilityOn *&Current() {
        static TAccessibilityOn *c = nullptr;
        return c;
    }
    // Static because QAccessible takes a plain function pointer. Events are not passed on to Old.
    // The fields every event has are copied first, then the event is cast to the subclass its type
    // names, and only that type's fields are filled.
    static void Record(QAccessibleEvent *E) {
        if (!Current()) return;
        TEvent e;
        e.Type = E->type();
        e.Object = E->object();
        e.Child = E->child();
        switch (E->type()) {
        case QAccessible::TextInserted: {
            auto *t = static_cast<QAccessibleTextInsertEvent *>(E);
            e.Position = t->changePosition();
            e.Inserted = t->textInserted();
            e.Cursor = t->cursorPosition();
            break;
        }
        case QAccessible::TextRemoved: {
            auto *t = static_cast<QAccessibleTextRemoveEvent *>(E);
            e.Position = t->changePosition();
            e.Removed = t->textRemoved();
            e.Cursor = t->cursorPosition();
            break;
        }
        case QAccessible::NameChanged:
            e.Interface = E->accessibleInterface();
            // The name is read while the event is delivered, so it is the name at that moment
            // rather than a later one.
            if (e.Interface) e.Name = e.Interface->text(QAccessible::Name);
            break;
        case QAccessible::TableModelChanged: {
            auto *t = static_cast<QAccessibleTableModelChangeEvent *>(E);
            // Kept as an int so tests can compare it with QAccessibleTableModelChangeEvent's enum
            // values.
            e.ModelChange = int(t->modelChangeType());
            e.FirstRow = t->firstRow();
            e.LastRow = t->lastRow();
            e.FirstColumn = t->firstColumn();
            e.LastColumn = t->lastColumn();
            break;
        }
        case QAccessible::TextCaretMoved:
            e.Cursor = static_cast<QAccessibleTextCursorEvent *>(E)->cursorPosition();
            break;
        case QAccessible::TextSelectionChanged: {
            auto *t = static_cast<QAccessibleTextSelectionEvent *>(E);
            e.SelectionStart = t->selectionStart();
            e.SelectionEnd = t->selectionEnd();
            e.Cursor = t->cursorPosition();
            break;
        }
        default:
            break;
        }
        Current()->Events.push_back(e);
    }

    // Reinstalled by the destructor; null when no handler was installed before.
    QAccessible::UpdateHandler Old = nullptr;
};
