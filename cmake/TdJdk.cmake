# Finds JDK 17 (Debian's openjdk-17-jdk-headless): javac and jar for the shell,
# jni.h and libjvm for the JNI helper and the test JVM. Safe to include from
# several folders; the imported targets are per folder.
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME}
   AND EXISTS /usr/lib/jvm/java-17-openjdk-amd64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64)
endif()
find_package(Java 17 REQUIRED COMPONENTS Development)
if(NOT Java_VERSION_MAJOR EQUAL 17)
  message(FATAL_ERROR "JDK 17 is needed, found ${Java_VERSION_STRING}; set JAVA_HOME")
endif()
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)
