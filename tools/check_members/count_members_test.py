#!/usr/bin/env python3
"""The member counter's rules on small headers: what counts, what does not."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import count_members  # noqa: E402


def counts(header_text):
    with tempfile.TemporaryDirectory() as folder:
        path = pathlib.Path(folder) / "Sample.h"
        path.write_text(header_text)
        return {name: len(members) for name, members in count_members.classes_in(path)}


class CountMembersTest(unittest.TestCase):
    def test_each_public_declaration_counts_once(self):
        cases = [
            ("a property's getter, setter and signal", """
                class A : public QObject {
                    Q_OBJECT
                    Q_PROPERTY(bool on READ on WRITE setOn NOTIFY onChanged)
                public:
                    bool on() const { return m_on; }
                    void setOn(bool on);
                Q_SIGNALS:
                    void onChanged();
                private:
                    bool m_on = false;
                };""", {"A": 3}),
            ("constants and static functions, not the constructor or destructor", """
                class B {
                public:
                    static constexpr double width = 110;
                    static inline const QString key = QStringLiteral("a;b");
                    explicit B(int x);
                    ~B();
                    static double scale(double a);
                };""", {"B": 3}),
            ("private, protected and deleted members are left out", """
                class C {
                public:
                    C(const C&) = delete;
                    C& operator=(const C&) = delete;
                    int shown() const;
                protected:
                    int hidden() const;
                private:
                    int m_x;
                };""", {"C": 1}),
            ("invokables and slots are public; a nested type is a class of its own", """
                class D : public QObject {
                    Q_OBJECT
                public:
                    struct Song {
                        QString title;
                        bool operator==(const Song&) const = default;
                    };
                    enum class Kind { One, Two };
                    using Songs = QList<Song>;
                    Q_INVOKABLE void play();
                public Q_SLOTS:
                    void stop();
                };""", {"D": 2, "Song": 2}),
            ("a struct starts public; an inline body ends its declaration", """
                struct E {
                    int a = 0;
                    int twice() const { if (a) { return 2 * a; } return 0; }
                    int b;
                };""", {"E": 3}),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(counts(text), expected)


if __name__ == "__main__":
    unittest.main()
