#pragma once

// Which sanitizer, if any, this test program is built with. The sanitizers' runtimes
// own malloc (AddressSanitizer, ThreadSanitizer) and the pthread locks (ThreadSanitizer),
// so the counters hook in differently under them.
#if defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define PELMORA_ADDRESS_SANITIZER 1
 #endif
 #if __has_feature(thread_sanitizer)
  #define PELMORA_THREAD_SANITIZER 1
 #endif
#endif

#if defined(__SANITIZE_ADDRESS__) && ! defined(PELMORA_ADDRESS_SANITIZER)
 #define PELMORA_ADDRESS_SANITIZER 1
#endif
#if defined(__SANITIZE_THREAD__) && ! defined(PELMORA_THREAD_SANITIZER)
 #define PELMORA_THREAD_SANITIZER 1
#endif

#ifndef PELMORA_ADDRESS_SANITIZER
 #define PELMORA_ADDRESS_SANITIZER 0
#endif
#ifndef PELMORA_THREAD_SANITIZER
 #define PELMORA_THREAD_SANITIZER 0
#endif

#define PELMORA_SANITIZER_OWNS_MALLOC (PELMORA_ADDRESS_SANITIZER || PELMORA_THREAD_SANITIZER)
