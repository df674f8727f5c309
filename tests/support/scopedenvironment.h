#ifndef SCOPEDENVIRONMENT_H
#define SCOPEDENVIRONMENT_H

#include <QByteArray>
#include <QList>

// Sets environment variables for the life of a test and puts the old values
// (or their absence) back afterwards, last set first.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;
    ~ScopedEnvironment()
    {
        for (int i = m_saved.size() - 1; i >= 0; --i) {
            const Saved &saved = m_saved.at(i);
            if (saved.wasSet)
                qputenv(saved.name.constData(), saved.value);
            else
                qunsetenv(saved.name.constData());
        }
    }

    void set(const char *name, const QByteArray &value)
    {
        m_saved.append({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        qputenv(name, value);
    }

private:
    struct Saved
    {
        QByteArray name;
        bool wasSet;
        QByteArray value;
    };
    QList<Saved> m_saved;
};

#endif
