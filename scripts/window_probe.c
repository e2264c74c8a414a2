// Preloaded into the windowed game by window-frames.sh: prints when the first frame reaches the
// window (with the resident memory then) and what frames 100 to 400 cost the whole process.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>
#include <string.h>
#include <SDL.h>
static double start_ms;
static int presents;
static double now_ms(void){struct timespec t;clock_gettime(CLOCK_MONOTONIC,&t);return t.tv_sec*1e3+t.tv_nsec/1e6;}
static double cpu_ms(void){struct timespec t;clock_gettime(CLOCK_PROCESS_CPUTIME_ID,&t);return t.tv_sec*1e3+t.tv_nsec/1e6;}
// Gives 0 when the status file cannot be opened or has no VmRSS line. The 6 skips the label's
// length, and atol passes over the blanks before the number.
static long rss_kb(void){FILE*f=fopen("/proc/self/status","r");char l[256];long v=0;while(f&&fgets(l,256,f)){if(!strncmp(l,"VmRSS:",6))v=atol(l+6);}if(f)fclose(f);return v;}
// Runs as the library is loaded, before main, so the first-frame time includes the program's own
// startup.
__attribute__((constructor)) static void init(void){start_ms=now_ms();}
static double cpu_at_100, t_at_100;
// Both hooks share this counter and call it before the real function, so a time is taken as the
// frame is handed over, not after it is shown.
static void frame(const char* how){
  ++presents;
  if(presents==1){fprintf(stderr,"PROBE first frame %.1f ms (%s) rss %ld kB\n",now_ms()-start_ms,how,rss_kb());}
  if(presents==100){cpu_at_100=cpu_ms();t_at_100=now_ms();}
  // Frames 100 and 400 are 300 intervals apart, hence the divisor.
  if(presents==400){fprintf(stderr,"PROBE frames 100-400: %.2f ms CPU per frame (all threads), %.2f ms wall per frame, rss %ld kB\n",(cpu_ms()-cpu_at_100)/300,(now_ms()-t_at_100)/300,rss_kb());}
}
// RTLD_NEXT finds the definition after this library's own; a plain lookup by name could return
// this hook and recurse. The pointer is looked up once and kept.
void SDL_RenderPresent(SDL_Renderer* r){static void(*real)(SDL_Renderer*);if(!real)real=dlsym(RTLD_NEXT,"SDL_RenderPresent");frame("present");real(r);}
int SDL_UpdateWindowSurfaceRects(SDL_Window* w,const SDL_Rect* rects,int n){static int(*real)(SDL_Window*,const SDL_Rect*,int);if(!real)real=dlsym(RTLD_NEXT,"SDL_UpdateWindowSurfaceRects");frame("rects");return real(w,rects,n);}
