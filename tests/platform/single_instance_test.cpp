#include "single_instance.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

const char* const kChildVariable = "QUILLANE_PRUEBA_BLOQUEO";

QString uniqueName()
{
    return QStringLiteral("QuillanePrueba-%1-%2")
        .arg(QCoreApplication::applicationPid())
        .arg(QRandomGenerator::global()->generate());
}

// Starts this test program again to run the child body `childTest` over the
// lock `name`.
void startChild(QProcess& child, const QString& name, const QString& childTest)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(kChildVariable, name);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=SingleInstanceChild." + childTest});
}

}  // namespace

// Not a test: the body another process runs to hold a lock, started by the
// test below. It holds the lock until it is killed.
TEST(SingleInstanceChild, DISABLED_HoldLock)
{
    const QString name = qEnvironmentVariable(kChildVariable);
    ASSERT_FALSE(name.isEmpty());
    ASSERT_FALSE(SingleInstance::heldElsewhere(name));
    std::puts("bloqueado");
    std::fflush(stdout);
    QThread::sleep(60);
}

// Not a test: a process that takes the lock and ends normally.
TEST(SingleInstanceChild, DISABLED_TakeLockAndEnd)
{
    const QString name = qEnvironmentVariable(kChildVariable);
    ASSERT_FALSE(name.isEmpty());
    ASSERT_FALSE(SingleInstance::heldElsewhere(name));
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::lockFilePath(name)));
}

TEST(SingleInstance, FirstCallerTakesTheLockAndALaterOneSeesIt)
{
    const QString name = uniqueName();
    EXPECT_FALSE(SingleInstance::heldElsewhere(name));
    EXPECT_TRUE(QFileInfo::exists(SingleInstance::lockFilePath(name)));
    EXPECT_TRUE(SingleInstance::heldElsewhere(name));
}

TEST(SingleInstance, LockOfALiveProcessBlocksAndTheLockOfAKilledOneDoesNot)
{
    const QString name = uniqueName();
    QProcess child;
    startChild(child, name, "DISABLED_HoldLock");
    QByteArray output;
    while (!output.contains("bloqueado") && child.waitForReadyRead(30000))
        output += child.readAllStandardOutput();
    ASSERT_TRUE(output.contains("bloqueado")) << output.toStdString();

    EXPECT_TRUE(SingleInstance::heldElsewhere(name));

    child.kill();  // a crash: the lock file stays behind
    child.waitForFinished();
    ASSERT_TRUE(QFileInfo::exists(SingleInstance::lockFilePath(name)));
    EXPECT_FALSE(SingleInstance::heldElsewhere(name));
    EXPECT_TRUE(SingleInstance::heldElsewhere(name));  // now this process holds it
}

TEST(SingleInstance, LockFolderIsUsableAndNamesStayInsideIt)
{
    const QString folder = SingleInstance::lockFolder();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(SingleInstance::lockFilePath("../fuera")).absolutePath(), QFileInfo(folder).absoluteFilePath());
}

TEST(SingleInstance, AProcessThatEndsNormallyRemovesItsLockFile)
{
    const QString name = uniqueName();
    QProcess child;
    startChild(child, name, "DISABLED_TakeLockAndEnd");
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    EXPECT_FALSE(QFileInfo::exists(SingleInstance::lockFilePath(name)));
    EXPECT_FALSE(SingleInstance::heldElsewhere(name));
}
